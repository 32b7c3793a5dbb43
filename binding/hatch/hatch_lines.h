#pragma once

#include "PublicInterfaces/tavik_options.h"
#include "host/math/vector.h"
#include "host/services/lists.h"

class FACE;

// Hatch lines of a planar face: the lines of its plane that are perpendicular to a hatch normal and stand a whole
// number of spacings from a start point, cut to the stretches inside the face. Points are in model space, with the
// transform of the face's body applied. `points` receives a new array of 2 `count` positions, the ends of each stretch
// in turn, which the caller frees with `delete[]`; it is null when there are none.

/// Answers 1, or 0 for a face that is not planar (nothing written) and for a kernel error on the way (count 0, no
/// array). Raises `kIncorrectHatchlineInput` for a start point off the plane, a normal not in it, a spacing that is not
/// a finite positive number, or more lines than an int counts. While "tavik_cache_hatch" is on, the lines are kept on
/// the face and a later request with the same key is answered from there. The lines are cut from the face unhooked
/// into a body of its own in model space, which is undone after: the model does not change otherwise.
int sg_create_hatch_lines(FACE* face, const NOXunit_vector& normal, double spacing, const NOXposition& start,
                          int unused, int& count, NOXposition*& points);

/// The stretches of the hatch lines that are visible in the view among `bodies`, which must hold the face's body:
/// the two ends of each visible result. For the computation the hatch joins the face's body as wires, which is undone
/// after, so that the model does not change but for the computation's pre-processing of the bodies, which is undone
/// too. Answers 1, or 0 when a kernel error stopped the work; raises bad input as the other form does.
int sg_create_hatch_lines(FACE* face, const NOXunit_vector& normal, double spacing, const NOXposition& start,
                          const ENTITY_LIST& bodies, const NOXposition& eye, const NOXposition& target, int perspective,
                          int& count, NOXposition*& points, tavik_options* options);

/// 1 when the face keeps lines for this key, which are then written; else 0.
int hatch_lines_from_cache(FACE* face, const NOXunit_vector& normal, double spacing, const NOXposition& start,
                           int& count, NOXposition*& points);
