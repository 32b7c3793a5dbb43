#pragma once

/// The hidden-line pass: decides for every stretch of the projected model how many faces hide it.
class NOXcHdLines {
 public:
  explicit NOXcHdLines(double sag);

  /// False when it was stopped.
  bool Compute();
};
