#include "hlr/motor/visibility/count_walk.h"

#include <algorithm>
#include <limits>

#include "hlr/motor/records/trace.h"

namespace {

/// Under this many faces (a count, fixed by the method) a stretch stays hidden even when the count is a little off.
constexpr int kDeeplyHidden = 3;
/// In radians, 1.5 degrees: below this angle in space a crossing of another entity's edge is too tangential to count.
constexpr double kTangentAngle = 1.5 * kPi / 180;

/// The counts on the stretch itself, right beside its nodes. Each jump at a node stands for one more face.
struct EndCounts {
  explicit EndCounts(const NOXcSedge& stretch)
      : start(stretch.startNode->hidingCount), end(stretch.endNode->hidingCount) {
    for (const NOXcJump& jump : stretch.Jumps()) {
      if (jump.crossingPiece) continue;
      ++(ParamDistance(jump.param, stretch.startParam) < stretch.ParamTolerance() ? start : end);
    }
  }

  int start;
  int end;
};

bool WalkCloses(NOXcSegment& head, const EndCounts& counts) {
  int count = counts.start;
  for (NOXcSegment& segment : Chain(&head)) {
    if (count < 0) return false;
    segment.hiddenMark = count != 0 ? 1 : 0;
    count += segment.change;
  }
  return count == counts.end;
}

bool IsAtEndOfContour(const NOXcJump& jump) {
  if (!jump.crossingPiece) return false;
  const NOXcSedge& contour = *jump.crossingPiece->stretch;
  return std::min(ParamDistance(jump.otherParam, contour.startParam),
                  ParamDistance(jump.otherParam, contour.endParam)) < kMathEpsilon;
}

/// Whether a walk that closed may have done so by accident.
bool CheckHeadEdge(const NOXcSegment& head) {
  const NOXcSedge& stretch = *head.stretch;
  if (stretch.startNode->edgeStates == EdgeStateCache::kNearOutline ||
      stretch.endNode->edgeStates == EdgeStateCache::kNearOutline) {
    return !head.next && stretch.Pieces().Count() <= 2;
  }
  return stretch.straight && stretch.startNode->IsContact() && stretch.endNode->IsContact() &&
         stretch.Jumps().Any(IsAtEndOfContour);
}

bool EndsTangentToOtherEntity(const NOXcSegment& segment) {
  if (!segment.endJump) return false;
  const NOXcSedge& contour = *segment.endJump->crossingPiece->stretch;
  if (!contour.IsOfOtherEntity(*segment.stretch)) return false;
  const NOXMABMathVector tangent = segment.stretch->owner->TangentAt(segment.endParam);
  return contour.owner->TangentAt(segment.endJump->otherParam).GetAngle(tangent) < kTangentAngle;
}

bool StaysDeeplyHidden(NOXcSegment& head, const EndCounts& counts) {
  const NOXcSedge& stretch = *head.stretch;
  if (std::min(stretch.startNode->hidingCount, stretch.endNode->hidingCount) < kDeeplyHidden) return false;
  int count = counts.start;
  for (NOXcSegment& segment : Chain(&head)) {
    if (count < kDeeplyHidden || EndsTangentToOtherEntity(segment)) return false;
    segment.hiddenMark = static_cast<std::uint8_t>(std::min<int>(count, std::numeric_limits<std::uint8_t>::max()));
    count += segment.change;
  }
  return true;
}

}  // namespace

bool WalkInvisibility(NOXcSegment& head) {
  const EndCounts counts(*head.stretch);
  if (!WalkCloses(head, counts)) {
    Trace(TraceTopic::kVisibility, kUnclosedWalkLevel, "\nThe visibility of a head-edge is to determine again");
  } else if (CheckHeadEdge(head)) {
    Trace(TraceTopic::kVisibility, kDoubtedWalkLevel, "\nA closed walk along a head-edge is not trusted");
  } else {
    return true;
  }
  return StaysDeeplyHidden(head, counts);
}
