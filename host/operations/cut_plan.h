#pragma once

#include <optional>
#include <vector>

#include "host/operations/loop_profile.h"

/// The line on which one parameter has one value.
struct IsoLine {
  par_axis axis;
  double value;
};

/// A stretch of the line that runs through the face.
struct CutSegment {
  NOXinterval along;
  /// Indices of the contacts at its ends. It has none where it ends at a pole inside the face, or closes on itself.
  std::optional<size_t> entry;
  std::optional<size_t> exit;
};

struct CutPlan {
  std::vector<Contact> contacts;  ///< In the order of the loops.
  std::vector<CutSegment> segments;
};

/// Where the line runs through the face that these loops bound. Raises `kSplitFailed` when they bound none.
CutPlan plan_cut(const FaceChart& chart, const std::vector<LoopTrack>& loops, const IsoLine& line);

/// How far one must go down a parameter, round its period if it has one, to get from `from` to `to`: infinite when
/// one never does. Where the two are the same, one must go all the way round.
double distance_down(const FaceChart& chart, par_axis axis, double from, double to);
