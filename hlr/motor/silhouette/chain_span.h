#pragma once

#include "hlr/motor/silhouette/silhouette_records.h"

class NOXMABHLRPCurveTemp;

/// Whether the span runs through the inside of the face: neither outside it nor along its boundary.
bool StretchInsideFace(const FaceSilhouettes& found, const ChainSpan& span);

/// The pcurve through the points of the span, which are evened out first. New points stay within `gridBox`.
/// `largestStray` becomes how far, in model units, the contour may stray from the chords between the points, and so
/// from a curve drawn through them; 0 on a cone or a cylinder, whose contours are its rulings.
/// The face must have a temporary factory.
NOXMABHLRPCurveTemp* BuildChainPCurve(const FaceSilhouettes& found, const ChainSpan& span,
                                      const NOXMABSurLimits& gridBox, double& largestStray);
