#pragma once

#include "PublicInterfaces/export.h"
#include "PublicInterfaces/tavik_options.h"
#include "host/math/vector.h"
#include "host/services/lists.h"
#include "host/services/outcome.h"
#include "host/services/versions.h"

class FACE;

/// Hatches a planar face: the lines of its plane that are perpendicular to `hatchNormal` and lie a whole number of
/// `spacing`s from `startPoint` (on both sides of it), cut to the stretches inside the face, its boundary included.
/// A line that touches a hole from inside gives two stretches that share the point of touch. Points are in model
/// space, with the face's body transform applied. `points` becomes a new array of 2 `count` positions, the ends of
/// each stretch in turn, which the caller frees with `delete[]`; null when there are none.
///
/// While the option "tavik_cache_hatch" is on, the face keeps its lines, and a request with exactly the same spacing
/// and a normal and start point within `NOXresabs` is answered from them. Transforming the face's body drops them.
/// Apart from that, the model does not change.
///
/// Fails with `TavikMessage::kIncorrectHatchlineInput` when the start point is off the face's plane, the normal is not
/// a unit vector in it, the spacing is not a finite positive number, or the lines would be more than an int counts;
/// with `ApiError::kFailed` for a face that is not planar, or when the kernel fails on the way.
TAVIK_EXPORT outcome api_create_hatch_lines(FACE* face, NOXunit_vector hatchNormal, double spacing,
                                            NOXposition startPoint, int unused, int& count, NOXposition*& points,
                                            TolmOptions* tolmOptions = nullptr);

/// The stretches of those hatch lines that are visible when the `bodies`, which hold the face's body, are seen from
/// `eye` towards `target`: the two ends of each visible result, in model space. Fails as the other form does; a
/// failing computation fails it with `ApiError::kFailed`. The hatch joins the face's body as wires for the computation
/// alone: that and what the computation does to the bodies are undone, so that the model does not change, apart from
/// the cache of the other form.
TAVIK_EXPORT outcome api_create_hatch_lines(FACE* face, const NOXunit_vector& hatchNormal, const double& spacing,
                                            const NOXposition& startPoint, const ENTITY_LIST& bodies,
                                            const NOXposition& eye, const NOXposition& target, const int& perspective,
                                            int& count, NOXposition*& points, tavik_options* options = nullptr,
                                            TolmOptions* tolmOptions = nullptr);
