#pragma once

#include "hlr/motor/silhouette/silhouette_records.h"

class NOXMABHLRPCurveTemp;

/// Whether the span runs through the inside of the face: neither outside it nor along its boundary.
bool StretchInsideFace(const FaceSilhouettes& found, const ChainSpan& span);

/// The pcurve through the points of the span, which are evened out first. New points stay within `gridBox`.
/// The face must have a temporary factory.
NOXMABHLRPCurveTemp* BuildChainPCurve(const FaceSilhouettes& found, const ChainSpan& span,
                                      const NOXMABSurLimits& gridBox);
