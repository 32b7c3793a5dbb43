#pragma once

#include <span>

class COEDGE;
class FACE;

/// Splits the coedge's edge, and with it all its coedges, at the coedge's parameter `t`, and answers the coedge that
/// now follows. Each coedge object stays the first piece in its own direction, and the edge object in its own. The
/// pieces share the curve and its parameters. Raises `kSplitFailed` unless `t` lies inside the coedge's range.
COEDGE* split_coedge_at_param(COEDGE* coedge, double t);

/// The same at each of several ascending parameters.
void split_coedge_at_params(COEDGE* coedge, std::span<const double> params);

/// Puts a vertex wherever an edge of the face passes through a pole of its surface.
void sg_split_edges_at_poles(FACE* face);
