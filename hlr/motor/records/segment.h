#pragma once

#include <cstdint>

#include "hlr/motor/records/stretch.h"

/// A span of a stretch with one visibility. The segments of an edge form one chain over all its stretches.
struct NOXcSegment : ModelRecord<NOXcSegment> {
  /// A change that no crossing can bring. It keeps the counts from adding up, so that the stretch is sampled.
  static constexpr int kSpoilingChange = 5;

  /// Covers the whole stretch.
  explicit NOXcSegment(NOXcSedge& stretch)
      : startParam(stretch.startParam),
        endParam(stretch.endParam),
        stretch(&stretch),
        hiddenMark(static_cast<std::uint8_t>(stretch.state)) {}

  bool IsHidden() const { return hiddenMark != 0; }
  NOXMABCrvParam ParamAtRatio(double ratio) const { return ParamBetween(ratio, startParam, endParam); }

  /// Ends the segment at the jump, works out the change of the count there, and chains the rest behind it. Answers
  /// false and splits nothing for a jump that repeats the one before, that lies in the view beyond a node of the
  /// stretch or of its contour, or whose contour is a hidden neighbour on a face of the stretch. A jump beside a node
  /// of the stretch that lies on one line of sight with a node of the contour gets `kSpoilingChange`: several lines
  /// pass through such a point, and their crossings there do not add up.
  bool SplitAtCrossing(NOXcJump& jump);

  NOXMABCrvParam startParam;
  NOXMABCrvParam endParam;
  NOXcSegment* next = nullptr;
  NOXcSedge* stretch;
  NOXcJump* endJump = nullptr;
  std::int8_t change = 0;   ///< Added to the count of hiding faces at the segment's end.
  std::uint8_t hiddenMark;  ///< 0 for visible; otherwise 1, or the count.
};
