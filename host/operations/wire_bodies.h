#pragma once

#include <span>

#include "host/topology/body.h"

/// A straight edge from one point to the other, with its length as its parameter, between two new vertices. It
/// belongs to nothing until it goes into a wire. Fails with `kBadGeometry` for points that are one, or not finite.
outcome api_mk_ed_line(const NOXposition& start, const NOXposition& end, EDGE*& edge);

/// A body of one wire through the edges, in their order, which must belong to nothing. Fails with `kBadTopology` for
/// no edges or an edge that something owns.
outcome api_make_ewire(std::span<EDGE* const> edges, BODY*& body);
