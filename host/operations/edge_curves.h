#pragma once

#include <span>

#include "host/topology/body.h"

/// A cubic spline edge through the points in their order (`spline_through_points`, without end tangents), between two
/// new vertices at the first and the last point. Fails with `kBadGeometry` for fewer than two distinct points.
outcome api_mk_ed_cubic(std::span<const NOXposition> points, EDGE*& edge);

/// The distance from the point to the stretch of the curve, and its nearest point there.
double curve_point_distance(const curve& shape, const NOXinterval& range, const NOXposition& point,
                            NOXposition* nearest = nullptr);

/// The distance from the point to an edge or a vertex, and the nearest point of it. Fails with `kBadTopology` for
/// other entities.
outcome api_entity_point_distance(ENTITY* entity, const NOXposition& point, NOXposition& nearest, double& distance);

/// Turns the edge round: its vertices swap, its sense and that of its coedges flip, and its attributes are told.
/// Its points and its curve stay as they were.
void reverse_edge(EDGE* edge);

/// One curve along the chain of edges, each of which must begin where the one before it ends, within the tolerance:
/// a composite of their curves over their ranges, each run from its start vertex to its end vertex. Raises
/// `kBadGeometry` for a chain that does not join, or an edge without a curve.
curve_ptr sg_join_edge_curves(std::span<EDGE* const> chain, double tolerance);
