#pragma once

#include "host/topology/face.h"

/// The silhouettes of the surface of a face placed by `placement` (null for none), seen from `eye` towards `target`,
/// in perspective unless `perspective` is 0: the curves where the surface's normal is perpendicular to the line of
/// sight. They are those of the surface over the parameters that the face's box reaches, not cut to the face.
///
/// Each is appended to `edges` as an edge that nothing owns, in the placed frame; the caller deletes them
/// (`delete_entity`). A cone, cylinder or sphere has them in closed form: rulings and a circle. Other surfaces are
/// traced: the zeros of the silhouette function on a grid of the parameters are followed, and the points found are
/// joined by a cubic spline (`spline_through_points`); a closed silhouette gives a closed spline.
outcome api_silhouette_edges(FACE* face, const NOXtransf* placement, const NOXposition& eye, const NOXposition& target,
                             int perspective, ENTITY_LIST& edges);
