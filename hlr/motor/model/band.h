#pragma once

#include <array>
#include <vector>

#include "hlr/motor/records/records.h"

/// One of the two faces that lie between the same two long edges, as the flanks of a thread do.
struct BandFace {
  struct Hole {
    NOXcSloop* loop;
    NOXMABSurLimits box;
  };

  NOXcCosedge* side;
  NOXcCosedge* opposite;
  std::vector<Hole> holes{};
  std::vector<NOXMABSurLimits> slantedEnds{};  ///< Boxes of the short sides that follow no parameter line.
};

using Band = std::array<BandFace, 2>;

/// Cuts both faces into strips by auxiliary edges, so that no strip winds far enough to cover itself.
void CutIntoStrips(Band& band, int rungCount);
