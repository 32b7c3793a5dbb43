#pragma once

#include <array>
#include <vector>

#include "hlr/motor/records/records.h"

/// One of the two faces that lie between the same two long edges, as the flanks of a thread do.
struct BandFace {
  /// A further loop of the face's region, not yet given to a strip.
  struct Hole {
    NOXcSloop* loop;
    NOXMABSurLimits box;
  };

  /// Whether an auxiliary edge that spans `box` would run into a hole or a short side.
  bool MeetsObstacle(const NOXMABSurLimits& box, double tolerance) const;

  NOXcCosedge* side;      ///< On the drawable edge.
  NOXcCosedge* opposite;  ///< On the edge across the band.
  std::vector<Hole> holes{};
  /// Of each of the two short sides, the box of the ends of its pieces that follow no parameter line; it may be empty.
  std::array<NOXMABSurLimits, 2> shortSides{};
};

struct Band {
  std::array<BandFace, 2> faces;
  int strength;  ///< Of the drawable edge, which halves the number of strips when it is `kHalvingStrength`.
};

/// What ended the pass over a band.
enum class BandOutcome {
  kDone,    ///< The band is cut, or left uncut on purpose, or the pass stopped where it could not go on.
  kRefine,  ///< No band after all: the edge's pieces are refined instead.
};

/// Cuts both faces into strips by auxiliary edges, so that no strip winds far enough to cover itself. What it made
/// before a failure stays.
void CutIntoStrips(Band& band);
