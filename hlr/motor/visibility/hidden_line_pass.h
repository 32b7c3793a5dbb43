#pragma once

#include <deque>

#include "hlr/motor/classify/classifier.h"
#include "hlr/motor/grid/cell_grid.h"

/// The hidden-line pass: decides for every stretch of the projected model how many faces hide it.
///
/// Faces are counted at the nodes alone. Along a stretch the count changes only where it passes behind a contour, so
/// the pass finds those crossings and walks the count from one node to the other.
class NOXcHdLines {
 public:
  /// The edges and faces of the model must be prepared in the view.
  explicit NOXcHdLines(double sag);

  /// Gives the edges their segments. False when it was stopped.
  bool Compute();

 private:
  void NewHdSface(NOXcSface& region);

  bool FindIntersections();
  bool RecordJumps();

  NOXcCellGrid grid_;
  std::deque<NOXcHdSface> classifiers_;  ///< Kept for the whole pass, so that no surface is sampled twice.
};
