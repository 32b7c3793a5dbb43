#pragma once

#include "host/pcurves/face_chart.h"

/// The exact pcurve of a coedge whose edge is more than a point, in the cheapest form that it has, and in any period.
/// It ends at the feet of the coedge's vertices; at a pole, with the free parameter from which it comes.
pcurve make_pcurve(const FaceChart& chart, const COEDGE& coedge);
