#include "hlr/motor/visibility/segments.h"

#include "hlr/motor/crossings/crossing_refinement.h"
#include "hlr/motor/model/model.h"
#include "hlr/motor/visibility/count_walk.h"
#include "hlr/motor/visibility/sampling.h"

namespace {

NOXMABCrvParam ClampBetween(const NOXMABCrvParam& param, const NOXMABCrvParam& a, const NOXMABCrvParam& b) {
  return std::clamp(param, std::min(a, b), std::max(a, b));
}

/// A refinement that ends on or beyond a neighbouring boundary has found another crossing of the same two curves.
bool IsWellBetween(const NOXMABCrvParam& param, const NOXMABCrvParam& a, const NOXMABCrvParam& b, double margin) {
  return std::min(a, b) < param && param < std::max(a, b) && ParamDistance(param, a) > margin &&
         ParamDistance(param, b) > margin;
}

void ClampJump(const NOXcSedge& stretch, NOXcJump& jump) {
  jump.param = ClampBetween(jump.param, stretch.startParam, stretch.endParam);
}

void SplitAtJumps(NOXcSegment& whole) {
  NOXcSegment* last = &whole;
  for (NOXcJump& jump : whole.stretch->Jumps()) {
    if (!jump.crossingPiece) continue;
    ClampJump(*whole.stretch, jump);
    if (last->SplitAtCrossing(jump)) last = last->next;
  }
}

/// The turns of a coil that is seen along its axis lie on one another, so their crossings and counts mean nothing.
void LevelCountsOnCoil(const NOXcSedge& stretch) {
  int& start = stretch.startNode->hidingCount;
  int& end = stretch.endNode->hidingCount;
  const auto crossesOtherEntity = [&](const NOXcJump& jump) {
    return jump.crossingPiece && jump.crossingPiece->stretch->IsOfOtherEntity(stretch);
  };
  const int lower = std::min(start, end);
  if (HasSeveralEntities() ? !stretch.Jumps().Any(crossesOtherEntity) : lower == 0) start = end = lower;
}

bool EndsBetweenHidden(const NOXcSegment& segment) {
  return segment.IsHidden() && segment.next && segment.next->IsHidden();
}

void RefineBoundary(NOXcSegment& segment) {
  NOXcJump& jump = *segment.endJump;
  const NOXcSedge& stretch = *segment.stretch;
  const NOXcSedge& contour = *jump.crossingPiece->stretch;
  CrossingParams crossing{jump.param, jump.otherParam};
  if (!RefineCrossing(stretch, contour, crossing) && !AlignWithView(stretch, contour, crossing)) return;

  NOXcSegment& next = *segment.next;
  if (!IsWellBetween(crossing.param, segment.startParam, next.endParam, stretch.ParamTolerance())) return;
  jump.param = segment.endParam = next.startParam = crossing.param;
  jump.otherParam = crossing.otherParam;
}

void DecideSegments(NOXcSegment& head, bool isCoilSeenAlongAxis, NOXcCellGrid& grid) {
  if (isCoilSeenAlongAxis && head.stretch->ContourSumSecondField() != 0) {
    LevelCountsOnCoil(*head.stretch);
  } else {
    SplitAtJumps(head);
  }
  if (!WalkInvisibility(head)) ChainVisibility(head, grid);
  for (NOXcSegment& segment : Chain(&head)) {
    if (segment.next && !EndsBetweenHidden(segment)) RefineBoundary(segment);
  }
}

void MakeSegmentsOf(NOXcHedge& edge, NOXcCellGrid& grid) {
  if (edge.firstStretch->state == StretchState::kSeenEndOn) return;
  const bool isCoilSeenAlongAxis = edge.DepthFitTest();
  NOXcSegment** tail = &edge.firstSegment;
  for (NOXcSedge& stretch : edge.Stretches()) {
    *tail = new NOXcSegment(stretch);
    if (stretch.IsUndecided()) DecideSegments(**tail, isCoilSeenAlongAxis, grid);
    while (*tail) tail = &(*tail)->next;
  }
}

/// The counts on a coil are too coarse to contradict another edge.
bool BelongsToCoil(NOXcHedge& edge) {
  return edge.IsDrawable() != 0 || (edge.IsSilhouette() && edge.silhouetteFace->IsStripGrid());
}

bool IsHiddenAt(const NOXcHedge& edge, const NOXMABCrvParam& param) {
  const NOXcSegment* holder = Chain(edge.firstSegment).Find([&](const NOXcSegment& segment) {
    return edge.runsBackwards ? segment.endParam < param : segment.endParam > param;
  });
  return holder && holder->IsHidden();
}

/// The first contour behind which the edge changes visibility and which is itself hidden there. The search ends at a
/// crossing with a stretch of no edge, which has no segments to tell.
NOXcHedge* FindHiddenContour(const NOXcHedge& edge) {
  for (const NOXcSegment& segment : Chain(edge.firstSegment)) {
    if (!segment.endJump || EndsBetweenHidden(segment)) continue;
    NOXcHedge* contour = segment.endJump->crossingPiece->stretch->owner;
    if (!contour) return nullptr;
    if (IsHiddenAt(*contour, segment.endJump->otherParam) && !BelongsToCoil(*contour)) return contour;
  }
  return nullptr;
}

}  // namespace

bool MakeSegments(NOXcCellGrid& grid) {
  for (NOXcHedge& edge : TheModel().Edges()) {
    MakeSegmentsOf(edge, grid);
    if (StopRequested()) return false;
  }
  return true;
}

void PostPass(NOXcCellGrid& grid) {
  for (const NOXcHedge& edge : TheModel().Edges()) {
    if (const NOXcHedge* contour = FindHiddenContour(edge)) {
      ChainVisibility(*edge.firstSegment, grid);
      ChainVisibility(*contour->firstSegment, grid);
    }
  }
}
