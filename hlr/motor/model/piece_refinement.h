#pragma once

#include "hlr/motor/records/forward.h"

/// Subdivides every piece again, in up to three passes, until there are `wanted` pieces. Answers their number.
int RefinePieces(NOXcSedge& stretch, int wanted);

/// Has the stretch's whole curve drawn as finely as the stretch's pieces now are.
void MatchDiscretisationToPieces(const NOXcSedge& stretch);
