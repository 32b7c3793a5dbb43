#pragma once

#include <vector>

#include "host/geometry/analytic_curves.h"
#include "host/topology/face.h"

/// The parameters, in the curve's own parameter, at which a curve meets an endless line of a plane that holds it:
/// where (c(t) - root) . across changes sign or touches 0, `across` being the line's normal in that plane. Closed forms
/// for straight and elliptic curves; other curves are sampled and refined. A stretch that runs along the line gives
/// no parameter. Sorted, over `range` widened by `NOXresabs` in length.
std::vector<double> line_crossings(const curve& shape, const NOXinterval& range, const NOXposition& root,
                                   const NOXunit_vector& across);

/// The stretches of an endless line that lie in a planar face, its boundary included, for the face placed by
/// `placement` (null for none): the ends of each stretch in turn, in the order of the line's parameter. The line must
/// lie in the face's plane. Each point where the line meets the boundary ends a stretch, so that a line that touches a
/// hole from inside gives two stretches that share the point; a line that only touches the outline gives none.
/// Raises `kBadGeometry` for a face that is not planar.
std::vector<NOXposition> trim_line_to_face(const straight& line, const FACE& face, const NOXtransf* placement);
