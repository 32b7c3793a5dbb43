// Where a point or a box lies in the view with respect to the outline of a region, by counting a ray's crossings.

#include <algorithm>
#include <optional>
#include <utility>

#include "hlr/motor/classify/view_record.h"
#include "hlr/motor/records/trace.h"
#include "hlr/motor/regions/hole_index.h"
#include "hlr/motor/view/view.h"

namespace {

constexpr int kX = 0;
constexpr int kY = 1;

/// The crossings of a line with an outline: 1 for each that goes up across it, -1 for each that goes down.
struct CrossingTally {
  int beyondPoint = 0;
  int imbalance = 0;  ///< Over the whole line. Not 0 when a crossing was missed or counted twice.

  void Add(double rise, bool isBeyondPoint) {
    const int direction = rise > 0 ? 1 : -1;
    imbalance += direction;
    if (isBeyondPoint) beyondPoint += direction;
  }

  /// A ray through a node of the outline leaves that node's crossing out; it is taken to lie beyond the point.
  int Layers() const { return std::abs(beyondPoint - std::clamp(imbalance, -1, 1)); }
};

/// Moves a crossing of a line with a piece's chord onto the piece's arc. The line runs along the axis `along`.
double OntoArc(const NOXcMedge::ViewCircle& circle, int along, double level, double onChord) {
  const double square = circle.squareRadius - Square(level - circle.centre[1 - along]);
  if (square <= 0) return onChord;
  return circle.centre[along] + (onChord <= circle.centre[along] ? -1 : 1) * std::sqrt(square);
}

bool IsStrictlyBetween(double value, double a, double b) { return (value - a) * (value - b) < 0; }

/// A hole that lies wholly beside a point adds nothing to its count.
bool IsHoleApart(const NOXcSloop& loop, const NOXMABMathBoxf& box, double margin) {
  const double sag = std::sqrt(motorState.tolerances.Sag2);
  return &loop != loop.region->firstLoop && !loop.box.Overlaps2D(box, margin + sag);
}

/// One line through a point, along x or along y.
class Ray {
 public:
  Ray(const ViewRecord& point, double tolerance, int along)
      : point_(point),
        tolerance_(tolerance),
        along_(along),
        across_(1 - along),
        level_(point.inView[across_]),
        place_(point.inView[along]) {}

  /// False when the ray grazes a flat run of the outline, which only the other ray can judge.
  bool Cross(const NOXcSloop& loop) {
    for (const LoopPiece piece : loop.Pieces()) {
      if (!piece.piece->stretch->owner) continue;
      if (!IsInBand(piece)) {
        CountBulge(piece);
        continue;
      }
      if (along_ == kX && EndsGrazingRun(piece)) return false;
      if (std::abs(Rise(piece)) < tolerance_) NoteFlatPiece(piece);
      if (std::abs(Rise(piece)) >= (along_ == kX ? std::min(Tol(), tolerance_) : kMathTolerance)) Count(piece);
    }
    return true;
  }

  bool IsSettled() const { return tally.imbalance == 0 || passesOwnNode_; }

  CrossingTally tally;
  NOXcSedge* boundary = nullptr;
  bool boundaryInFront = false;

 private:
  double Rise(const LoopPiece& piece) const { return piece.ViewEnd()[across_] - piece.ViewStart()[across_]; }

  bool IsInBand(const LoopPiece& piece) const {
    const double a = piece.piece->viewStart[across_];
    const double b = piece.piece->ViewEnd()[across_];
    return std::min(a, b) <= level_ + Tol10() && std::max(a, b) >= level_ - Tol10();
  }

  /// Whether the outline has run along the ray and now leaves it on the side from which it came.
  bool EndsGrazingRun(const LoopPiece& piece) {
    const double rise = Rise(piece);
    if (std::abs(rise) < tolerance_) {
      isInFlatRun_ = true;
      return false;
    }
    const bool turnsBack = std::exchange(riseBeforeRun_, rise) * rise < 0;
    return std::exchange(isInFlatRun_, false) && turnsBack && !boundary &&
           std::abs(piece.ViewStart()[across_] - level_) < Tol();
  }

  void NoteFlatPiece(const LoopPiece& piece) {
    const double from = piece.ViewStart()[along_];
    const double to = piece.ViewEnd()[along_];
    const bool liesOnPiece =
        std::abs(piece.ViewStart()[across_] - level_) < tolerance_ && IsStrictlyBetween(place_, from, to);
    if (!point_.node || !liesOnPiece) return;
    boundary = piece.piece->stretch;
    if (along_ == kX && piece.piece->IsFlatInView()) {
      const NOXMABCrvParam param = ParamBetween((place_ - from) / (to - from), piece.StartParam(), piece.EndParam());
      boundaryInFront = boundaryInFront || IsRightInFront(boundary->PointAt(param));
    }
  }

  bool IsRightInFront(const NOXMABMathPoint& onBoundary) const {
    const NOXMABMathVector offset = onBoundary - point_.point;
    const NOXMABMathVector toEye = TheView().DirectionAt(onBoundary);
    return Dot(offset, toEye) > Tol() && Across(offset, toEye).SquareNorm() < Tol2();
  }

  void Count(const LoopPiece& piece) {
    const NOXMABMathPoint& start = piece.ViewStart();
    const double ratio = (level_ - start[across_]) / Rise(piece);
    if (!IsCounted(piece, ratio)) return;
    if (EndsAtOwnNode(piece)) {
      passesOwnNode_ = true;
      return;
    }
    double crossing = start[along_] + ratio * (piece.ViewEnd()[along_] - start[along_]);
    if (const auto circle = piece.piece->ArcOfPiece(); circle && NeedsArc(piece, *circle)) {
      crossing = CrossingOnArc(piece, *circle, crossing);
    }
    const double reach = IsOtherEntitysSilhouette(piece) ? kSilhouetteJoin * tolerance_ : tolerance_;
    const bool touches =
        std::abs(crossing - place_) < reach || Flat(start).SquareDistanceTo(Flat(point_.inView)) < Tol2();
    if (point_.node && touches) boundary = piece.piece->stretch;
    tally.Add(Rise(piece), crossing > place_);
  }

  /// A node of one entity on a silhouette of another: it may lie on a coincident surface whose own silhouette was
  /// traced apart from this one.
  bool IsOtherEntitysSilhouette(const LoopPiece& piece) const {
    const NOXcSedge& stretch = *piece.piece->stretch;
    return point_.node && point_.node->firstLink && stretch.IsSilhouette() &&
           !IsOfEntity(*point_.node, stretch.owner->entity);
  }

  /// The arc of a curved piece whose ends both lie on one side of the line can bulge across it and back. Its two
  /// crossings cancel, unless the point lies between them: then it lies inside the arc by less than the piece's sag,
  /// where the chord would leave it out, and the crossing beyond it counts alone.
  void CountBulge(const LoopPiece& piece) {
    if (!piece.piece->IsCurved()) return;  // A chord has no arc to bulge.
    const NOXMABMathPoint& start = piece.ViewStart();
    const NOXMABMathPoint& end = piece.ViewEnd();
    const NOXMABMathPoint& middle = piece.piece->middle;
    // The arc strays from the box of its ends and middle by less than its sagitta, which is about the middle's offset
    // from the chord's.
    const double reach =
        0.5 * (std::abs(2 * middle.x - start.x - end.x) + std::abs(2 * middle.y - start.y - end.y)) + Tol();
    const auto isNear = [&](int axis, double value) {
      return std::min({start[axis], end[axis], middle[axis]}) - reach < value &&
             std::max({start[axis], end[axis], middle[axis]}) + reach > value;
    };
    if (!isNear(across_, level_) || !isNear(along_, place_)) return;
    const auto circle = piece.piece->ArcOfPiece();
    const auto places = circle ? MeetCircle(*circle) : std::nullopt;
    if (!places) return;
    const auto [low, high] = *places;
    if (!IsOnArc(piece, low) || !IsOnArc(piece, high)) return;

    if (point_.node && std::min(std::abs(low - place_), std::abs(high - place_)) < tolerance_) {
      boundary = piece.piece->stretch;
    }
    if (!IsStrictlyBetween(place_, low, high)) return;
    // Along the arc the line is met going the way the arc turns at the crossing of larger `along_`.
    const double turn = (middle[along_] - start[along_]) * (end[across_] - middle[across_]) -
                        (middle[across_] - start[across_]) * (end[along_] - middle[along_]);
    tally.Add(turn, true);
    tally.Add(-turn, false);
  }

  /// Whether the crossing of the line with a piece's circle at `place` lies on the piece's arc: on the middle's side
  /// of its chord.
  bool IsOnArc(const LoopPiece& piece, double place) const {
    const NOXMABMathPoint& start = piece.ViewStart();
    const NOXMABMathPoint& end = piece.ViewEnd();
    const auto side = [&](double alongValue, double acrossValue) {
      return (end[along_] - start[along_]) * (acrossValue - start[across_]) -
             (end[across_] - start[across_]) * (alongValue - start[along_]);
    };
    return side(place, level_) * side(piece.piece->middle[along_], piece.piece->middle[across_]) > 0;
  }

  /// Near a turn of the outline the chord's crossing can lie on the other side of the circle's centre than the arc's:
  /// the arc's is the one of the circle's two crossings on the arc.
  double CrossingOnArc(const LoopPiece& piece, const NOXcMedge::ViewCircle& circle, double onChord) const {
    if (const auto places = MeetCircle(circle)) {
      const bool isLowOnArc = IsOnArc(piece, places->first);
      if (isLowOnArc != IsOnArc(piece, places->second)) return isLowOnArc ? places->first : places->second;
    }
    return OntoArc(circle, along_, level_, onChord);
  }

  /// Where along the line it meets a circle, the lower place first.
  std::optional<std::pair<double, double>> MeetCircle(const NOXcMedge::ViewCircle& circle) const {
    const double square = circle.squareRadius - Square(level_ - circle.centre[across_]);
    if (square <= 0) return std::nullopt;
    const double root = std::sqrt(square);
    return std::pair{circle.centre[along_] - root, circle.centre[along_] + root};
  }

  /// An unperturbed view often puts a corner of the outline exactly on the ray. It counts once, or not at all.
  bool IsCounted(const LoopPiece& piece, double ratio) const {
    if (ratio <= -kMathEpsilon || ratio >= 1 + kMathEpsilon) return false;
    if (along_ == kY || TheView().PerturbationIsOn()) return true;
    return ratio >= kMathEpsilon && (ratio <= 1 - kMathEpsilon || !TurnsBackAfter(piece));
  }

  bool TurnsBackAfter(const LoopPiece& piece) const {
    for (const LoopPiece later : LoopWalk(piece.NextAlongLoop())) {
      const double level = later.ViewEnd()[across_];
      if (std::abs(level - piece.ViewEnd()[across_]) > Tol()) {
        return !IsStrictlyBetween(level_, level, piece.ViewStart()[across_]);
      }
    }
    return false;
  }

  bool EndsAtOwnNode(const LoopPiece& piece) const {
    return point_.node && ((piece.StartsCosedge() && piece.cosedge->GetStartNode() == point_.node) ||
                           (piece.EndsCosedge() && piece.cosedge->GetEndNode() == point_.node));
  }

  /// Otherwise the arc and its chord lie on the same side of the point.
  bool NeedsArc(const LoopPiece& piece, const NOXcMedge::ViewCircle& circle) const {
    const NOXMABMathPoint& start = piece.ViewStart();
    const NOXMABMathPoint& end = piece.ViewEnd();
    return along_ == kY || IsStrictlyBetween(circle.centre[across_], start[across_], end[across_]) ||
           (place_ - start[along_]) * (place_ - end[along_]) <= 0;
  }

  const ViewRecord& point_;
  const double tolerance_;
  const int along_;
  const int across_;
  const double level_;
  const double place_;
  bool passesOwnNode_ = false;
  bool isInFlatRun_ = false;
  double riseBeforeRun_ = 0;
};

std::optional<OutlineCorners> CornersPassed(const NOXcSloop& outline, const NOXMABMathPoint& point) {
  // The last sub-cell of a cell is twice as wide as the others.
  const double reachX = 2 * motorState.subCellStepX;
  const double reachY = 2 * motorState.subCellStepY;
  OutlineCorners corners;
  for (const LoopPiece piece : outline.Pieces()) {
    const NOXMABMathBoxf box(piece.ViewStart(), piece.ViewEnd());
    const bool right = box.high.x >= point.x - reachX;
    const bool left = box.low.x <= point.x + reachX;
    const bool top = box.high.y >= point.y - reachY;
    const bool bottom = box.low.y <= point.y + reachY;
    corners = {corners.topRight || (top && right), corners.bottomRight || (bottom && right),
               corners.topLeft || (top && left), corners.bottomLeft || (bottom && left)};
    if (corners.topRight && corners.bottomRight && corners.topLeft && corners.bottomLeft) return std::nullopt;
  }
  return corners;
}

/// Visits the outline, then each hole that does not lie wholly beside the point, in the region's order, until `visit`
/// answers false. The index only spares looking at the holes that lie apart.
template <class Visit>
void ForEachLoopAt(const NOXcSface& region, const HoleIndex* holes, const ViewRecord& point, double tolerance,
                   Visit visit) {
  const NOXMABMathBoxf at(point.inView, point.inView);
  const auto near = holes ? holes->HolesNear(point.inView, tolerance) : std::nullopt;
  if (!near) {
    for (const NOXcSloop& loop : region.Loops()) {
      if (!IsHoleApart(loop, at, tolerance) && !visit(loop)) return;
    }
    return;
  }
  if (!visit(*region.firstLoop)) return;
  for (const NOXcSloop* hole : *near) {
    if (!IsHoleApart(*hole, at, tolerance) && !visit(*hole)) return;
  }
}

/// Nothing when the counts contradict one another.
std::optional<ViewPosition> PositionByHorizontalRay(const NOXcSface& region, const HoleIndex* holes,
                                                    const ViewRecord& point, Ray& ray, double tolerance) {
  bool isOutsideOutline = false;
  bool isGrazing = false;
  ForEachLoopAt(region, holes, point, tolerance, [&](const NOXcSloop& loop) {
    isGrazing = !ray.Cross(loop);
    if (isGrazing) return false;
    if (ray.tally.beyondPoint == 0 && ray.IsSettled()) {
      isOutsideOutline = &loop == region.firstLoop && ray.tally.imbalance == 0;
      return false;
    }
    return true;
  });
  if (isGrazing || !ray.IsSettled()) return std::nullopt;
  return ViewPosition{
      .layers = ray.tally.Layers(),
      .boundary = ray.boundary,
      .boundaryInFront = ray.boundaryInFront,
      .corners = isOutsideOutline && point.node ? CornersPassed(*region.firstLoop, point.inView) : std::nullopt};
}

ViewPosition PositionByVerticalRay(const NOXcSface& region, const HoleIndex* holes, const ViewRecord& point,
                                   double tolerance) {
  Ray ray(point, tolerance, kY);
  ForEachLoopAt(region, holes, point, tolerance, [&](const NOXcSloop& loop) {
    ray.Cross(loop);
    return true;
  });
  ViewPosition position;
  position.boundary = ray.boundary;
  if (ray.IsSettled()) {
    position.layers = ray.tally.Layers();
  } else if (!ray.boundary) {
    position.undecided = true;
    Trace(TraceTopic::kPointLocation, 2, "  Unable to define position inside the projection of subface ");
  }
  return position;
}

/// False when the piece meets the box, so that no count can speak for all of it.
bool CountAgainstBox(const LoopPiece& piece, const NOXMABMathBoxf& box, CrossingTally& tally) {
  const NOXMABMathPoint& start = piece.ViewStart();
  const NOXMABMathPoint& end = piece.ViewEnd();
  const NOXMABMathPoint& middle = piece.piece->middle;
  if (box.IsIntersectingSegment2D(start, end)) return false;
  if (piece.piece->IsCurved() &&
      (box.IsIntersectingSegment2D(start, middle) || box.IsIntersectingSegment2D(middle, end))) {
    return false;
  }
  const NOXMABMathPoint centre = Middle(box.low, box.high);
  const double rise = end.y - start.y;
  if (std::abs(rise) < kMathEpsilon || (centre.y - start.y) * (centre.y - end.y) > 0) return true;

  double crossing = start.x + (centre.y - start.y) / rise * (end.x - start.x);
  if (const auto circle = piece.piece->ArcOfPiece()) crossing = OntoArc(*circle, kX, centre.y, crossing);
  tally.Add(rise, crossing > centre.x);
  return true;
}

}  // namespace

ViewPosition NOXcSface::PointPosition(const ViewRecord& point, double tolerance, const HoleIndex* holes) const {
  if (!firstLoop || facing == 0) return {};
  Ray horizontal(point, tolerance, kX);
  if (const auto position = PositionByHorizontalRay(*this, holes, point, horizontal, tolerance)) return *position;

  ViewPosition position = PositionByVerticalRay(*this, holes, point, tolerance);
  position.boundaryInFront = horizontal.boundaryInFront;
  return position;
}

int NOXcSface::LayersOverBoxOf(const NOXcSface& other) const {
  Require(!other.box.IsEmpty());
  CrossingTally tally;
  for (const NOXcSloop& loop : Loops()) {
    if (IsHoleApart(loop, other.box, 0)) continue;
    for (const LoopPiece piece : loop.Pieces()) {
      if (piece.piece->stretch->owner && !CountAgainstBox(piece, other.box, tally)) return 0;
    }
  }
  if (tally.imbalance != 0) return 0;
  return facing * tally.beyondPoint == 0 ? 0 : tally.Layers();
}
