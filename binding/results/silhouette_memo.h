#pragma once

#include <vector>

#include "host/geometry/curve.h"
#include "host/topology/face.h"

/// A silhouette of a face as the kernel traced it, placed in model space: values, which outlive the kernel's edges.
struct TracedSilhouette {
  curve_ptr shape;
  NOXinterval range;  ///< The stretch of the curve that the kernel's edge covered.
  NOXbox box;         ///< That of the kernel's edge.
};

/// The kernel's silhouettes of the face under the placement, in the view, in the kernel's order. Tracing the
/// silhouettes of a free-form face is slow and every result on the face asks for them, so the last few faces' are
/// remembered, by what the kernel traces them from: the face's id, surface and box, the placement and the view. Raises
/// what the kernel raises. Call it inside an API frame.
const std::vector<TracedSilhouette>& traced_silhouettes(FACE* face, const NOXtransf& placement, const NOXposition& eye,
                                                        const NOXposition& target, int projection);
