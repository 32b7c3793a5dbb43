/*
 * Supplies piecewise references for the parameter tests, with pieces of unequal length so that
 * local and global values differ. Pieces does the conversion both ways, and the curve and surface
 * references forward to it, the surface with one instance per direction.
 */
#pragma once

#include <vector>

#include "math/geometry/parameters/curve_param_reference.h"
#include "math/geometry/parameters/surface_param_reference.h"

/// Pieces between the given global values, on each of which the local value runs from 0 to 1.
struct Pieces {
  // Must rise strictly and hold at least two values. Piece n, counted from 1, runs from entry n -
  // 1 to entry n.
  std::vector<double> breaks;

  double Global(const NOXMABLocalParam& local) const {
    return ValueAtRatio(local.value, breaks.at(local.index - 1), breaks.at(local.index));
  }
  NOXMABLocalParam Local(double global) const {
    // A break belongs to the piece below it, and values outside are extrapolated from the end
    // pieces: with breaks 0, 1, 5, 7 the value 5 gives 1 on piece 2, and 8 gives 1.5 on piece 3.
    std::size_t piece = 1;
    while (piece + 1 < breaks.size() && global > breaks[piece]) ++piece;
    return {(global - breaks[piece - 1]) / (breaks[piece] - breaks[piece - 1]), static_cast<int>(piece)};
  }
};

struct ThreeArcs : NOXMABCrvParamReference {
  Pieces arcs{{0, 1, 5, 7}};

  double GetParam(const NOXMABLocalParam& local) const override { return arcs.Global(local); }
  void SetParam(double global, NOXMABLocalParam& local) const override { local = arcs.Local(global); }
};

struct SixPatches : NOXMABSurParamReference {
  Pieces inU{{0, 1, 5}};
  Pieces inV{{-2, 0, 0.5, 8.5}};

  double GetGlobalU(const Local& u) const override { return inU.Global(u); }
  double GetGlobalV(const Local& v) const override { return inV.Global(v); }
  void SetGlobalU(double global, Local& u) const override { u = inU.Local(global); }
  void SetGlobalV(double global, Local& v) const override { v = inV.Local(global); }
};
