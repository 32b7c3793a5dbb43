#pragma once

#include <vector>

/// A point of the view plane, in model units: x to the right, y upwards.
struct PaperPoint {
  double x = 0;
  double y = 0;
};

using Polyline = std::vector<PaperPoint>;

/// The lines of one view.
struct Drawing {
  std::vector<Polyline> visible;
  std::vector<Polyline> hidden;
};
