#pragma once

#include <string>
#include <vector>

#include "examples/draw/drawing.h"
#include "examples/draw/view.h"

/// A drawing is right when its wrong ink adds up to no more than this many tolerances of length.
inline constexpr double kAllowedWrongInk = 3;

/// One view of a `.views` file, with its true drawing.
struct ExpectedView {
  std::string name;
  View view;
  double tolerance = 0;
  Drawing drawing;
};

/// Throws `std::runtime_error` when the file is missing or malformed.
std::vector<ExpectedView> ReadViews(const std::string& path);

/// Where a drawing differs from the true one, as dashes of two points, each no longer than the tolerance.
struct WrongInk {
  std::vector<Polyline> missing;
  std::vector<Polyline> extra;
  double amount = 0;  ///< Their whole length, in tolerances.
};

/// A visible line must lie within `tolerance` of a true visible line, a hidden line within `tolerance` of any true
/// line, and the same the other way round. Throws `std::runtime_error` for a line that is not finite or absurdly long.
WrongInk FindWrongInk(const Drawing& drawn, const Drawing& expected, double tolerance);

/// How far a point of the paper lies from the nearest of the lines.
double DistanceToLines(const PaperPoint& point, const std::vector<Polyline>& lines);
