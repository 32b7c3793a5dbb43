// Tying the chains to the points where silhouettes meet the boundary.

#include <limits>

#include "hlr/motor/silhouette/param_box.h"
#include "hlr/motor/silhouette/steps.h"
#include "hlr/motor/view/view.h"

namespace {

constexpr double kNearInGridSteps = 2;

// How far beside a chain a crossing point may lie: squares, as parts of the squared diagonal of the parameter box.
constexpr double kBesideChain = 0.005;
constexpr double kBesideChainOfTorusSeenSideOn = 0.015;

// Squared distances in the parameter plane.
constexpr double kPoleReach = 0.09;
constexpr double kFallbackReach = 0.01;
// Squared distances in the parameter plane below which two points are one, a step has no length, and two distances
// tie. An analytic surface's parameters are angles and lengths of its own shape, so there they stand as they are. Any
// other surface may run through its parameters at any speed (its knots scaled by 1e-5 put the steps of
// twisted_column's chains below the first), so there they are shares of the squared diagonal of the face's box.
constexpr double kSamePlace = kMathEpsilon;
constexpr double kShortestStep = 1e-16;
constexpr double kTie = kMathEpsilon;

// Cosines between the way to a crossing point and the ways along the chain.
constexpr double kRightAngleMargin = 0.01;
constexpr double kClearLead = 0.1;

/// A torus seen at right angles to its axis, where its silhouettes cross one another.
const NOXMABHLRTorusSpec* TorusSeenSideOn(const NOXcHface& face) {
  const auto* torus = face.Surface().GetSpecAs<NOXMABHLRTorusSpec>();
  const bool isSideOn =
      torus && std::abs(Dot(TheView().DirectionAt(torus->GetCentre()), torus->GetAxis())) < kDotTolerance;
  return isSideOn ? torus : nullptr;
}

using Link = NOXcSnode* NOXcSnode::*;

/// Ties one crossing point into a chain.
class Anchoring {
 public:
  Anchoring(const FaceSilhouettes& found, const IsolineGrid& grid, NOXcInterSilh& crossing)
      : found_(found),
        face_(found.face),
        grid_(grid),
        crossing_(crossing),
        point_(crossing.node->point),
        sideOnTorus_(TorusSeenSideOn(found.face)),
        squareScale_(found.face.SpecType() == SurfaceSpecType::kGeneral ? Diagonal(found.region.paramBox).SquareNorm()
                                                                        : 1) {}

  void Run() {
    FindNearest();
    if (!nearest_) return;
    if (NOXcNode::SamePoint(nearest_->point, point_, Tol10())) {
      // Every crossing at a pole has the pole's node; only the one found along the pole tells which part of it the
      // silhouette meets.
      if (nearest_->crossing && nearest_->crossing->isAtPole && !crossing_.isAtPole) return;
      nearest_->crossing = &crossing_;
      if (face_.SpecType() == SurfaceSpecType::kCylinder) nearest_->point = point_;
      return;
    }
    if (crossing_.isAtPole) SlideAlongPole();
    if (!IsNear()) return;
    if (const Link way = WayToCrossing(); way && InsertTowards(way)) return;
    if (NOXcSnode* before = NearestStep()) before->InsertAfter(NewPoint());
  }

 private:
  NOXMABMath2DVector OffsetFrom(const NOXcSnode& point) const { return crossing_.uv.Difference(point.uv); }

  NOXcSnode& NewPoint() const {
    auto& point = *new NOXcSnode(point_, crossing_.uv);
    point.crossing = &crossing_;
    return point;
  }

  void FindNearest() {
    const bool isOnRulings =
        face_.SpecType() == SurfaceSpecType::kCylinder && (face_.IsLinearInU() || face_.IsLinearInV());
    const NOXcSilhSurface* ruling = isOnRulings ? NearestRuling() : nullptr;
    const bool needsAnchoredChain = grid_.IsNotImproved() && !crossing_.next;
    for (const NOXcSilhSurface& chain : found_.Chains()) {
      if (needsAnchoredChain && !chain.Points().Any([](const NOXcSnode& point) { return point.crossing; })) {
        if (!chain.next) nearest_ = nullptr;
        continue;
      }
      if (ruling && &chain != ruling) continue;
      for (NOXcSnode& point : chain.Points()) {
        if (!point.crossing || point.Node()) Consider(point);
      }
    }
  }

  /// On a cylinder whose rulings run along a parameter, the chain of the ruling that passes nearest to the crossing.
  /// Where the crossing and the chain were found apart, they may differ across the ruling by more than the face's
  /// tolerance, but never by as much as two rulings do.
  const NOXcSilhSurface* NearestRuling() const {
    const NOXcSilhSurface* nearest = nullptr;
    double nearestAcross = std::numeric_limits<double>::infinity();
    for (const NOXcSilhSurface& chain : found_.Chains()) {
      const NOXMABMath2DVector offset = OffsetFrom(*chain.first);
      const double across = face_.IsLinearInU() ? std::abs(offset.y) : std::abs(offset.x);
      if (across >= nearestAcross) continue;
      nearest = &chain;
      nearestAcross = across;
    }
    return nearest;
  }

  void Consider(NOXcSnode& point) {
    const double square =
        (face_.SpecType() == SurfaceSpecType::kCone ? OffsetOnCone(point) : OffsetFrom(point)).SquareNorm();
    if (square > nearestSquare_ - kTie * squareScale_) return;
    // Near the axis of a spindle torus, parameters that lie close together say little.
    const bool isSpindle =
        sideOnTorus_ && std::abs(sideOnTorus_->GetMajorRadius()) < std::abs(sideOnTorus_->GetMinorRadius());
    if (isSpindle && nearest_ && point.point.SquareDistanceTo(point_) > nearest_->point.SquareDistanceTo(point_))
      return;
    nearest_ = &point;
    nearestSquare_ = square;
  }

  /// A small offset along the ruling does not count; where nothing else is left, the crossing moves onto the point.
  NOXMABMath2DVector OffsetOnCone(const NOXcSnode& point) {
    NOXMABMath2DVector offset = OffsetFrom(point);
    if (face_.IsLinearInU() && std::abs(offset.x) < Tol10()) offset.x = 0;
    if (face_.IsLinearInV() && std::abs(offset.y) < Tol10()) offset.y = 0;
    if (std::abs(offset.x) < kMathTolerance && std::abs(offset.y) < kMathTolerance) {
      crossing_.uv = point.uv;
      point_ = point.point;
    }
    return offset;
  }

  /// Along a pole one parameter is free: it becomes that of the chain.
  void SlideAlongPole() {
    for (const NOXMABSurParam& slid :
         {NOXMABSurParam(1, 0, crossing_.uv, nearest_->uv), NOXMABSurParam(0, 1, crossing_.uv, nearest_->uv)}) {
      if (!NOXcNode::SamePoint(face_.Surface().EvalPoint(slid), point_, Tol())) continue;
      crossing_.uv = slid;
      return;
    }
  }

  bool IsNear() const {
    const NOXMABSurParam corner = grid_.ParamAt({0, 0});
    const NOXMABMath2DVector reach = kNearInGridSteps * grid_.ParamAt({1, 1}).Difference(corner);
    const NOXMABMath2DVector offset = OffsetFrom(*nearest_);
    if (grid_.State() == GridState::kFirst || grid_.State() == GridState::kEnlarged) {
      return std::abs(offset.x) <= reach.x && std::abs(offset.y) <= reach.y;
    }
    const NOXMABMath2DVector margin = corner.GetParams() - LowCorner(found_.region.paramBox);
    return !nearest_->crossing &&
           (std::abs(offset.x) <= reach.x + std::abs(margin.x) || std::abs(offset.y) <= reach.y + std::abs(margin.y));
  }

  /// On which side of the nearest point the crossing belongs; null when that is in doubt.
  Link WayToCrossing() const {
    if (!nearest_->previous) return nearest_->next ? &NOXcSnode::next : nullptr;
    if (!nearest_->next) return &NOXcSnode::previous;

    const auto cosineTowards = [&](const NOXcSnode& neighbour) {
      return Dot(OffsetFrom(*nearest_).Normalized(), neighbour.uv.Difference(nearest_->uv).Normalized());
    };
    const double forwards = cosineTowards(*nearest_->next);
    const double backwards = cosineTowards(*nearest_->previous);
    for (const double margin : {0.0, kRightAngleMargin}) {
      if (forwards > -margin && backwards < margin) return &NOXcSnode::next;
      if (backwards > -margin && forwards < margin) return &NOXcSnode::previous;
    }
    if (std::abs(forwards - backwards) <= kClearLead) return nullptr;
    const Link way = forwards > backwards ? &NOXcSnode::next : &NOXcSnode::previous;
    return nearest_->*way->*way ? nullptr : way;
  }

  /// False when the crossing does not fit between the nearest point and its neighbour that way.
  bool InsertTowards(Link way) {
    NOXcSnode* neighbour = nearest_->*way;
    const NOXMABMath2DVector step = neighbour->uv.Difference(nearest_->uv);
    if (step.SquareNorm() < kSamePlace * squareScale_) return false;

    const NOXMABMath2DVector offset = OffsetFrom(*nearest_);
    const double aside = Square(Cross(offset, step)) / step.SquareNorm();
    const double limit =
        (sideOnTorus_ ? kBesideChainOfTorusSeenSideOn : kBesideChain) * Diagonal(found_.region.paramBox).SquareNorm();
    if (aside > limit && !NOXcNode::SamePoint(neighbour->point, point_, Tol())) {
      if (!crossing_.isAtPole || offset.SquareNorm() >= kPoleReach) return false;
    }
    const bool isBehind = aside < kSamePlace * squareScale_ && Dot(offset, step) < -kMathTolerance * squareScale_;
    if (isBehind && way == &NOXcSnode::next && neighbour->crossing) return false;
    (way == &NOXcSnode::next ? nearest_ : neighbour)->InsertAfter(NewPoint());
    return true;
  }

  /// The start of the step of any chain that passes nearer to the crossing than every point does.
  NOXcSnode* NearestStep() const {
    NOXcSnode* best = nullptr;
    double bestSquare = std::min(nearestSquare_, kFallbackReach);
    for (const NOXcSilhSurface& chain : found_.Chains()) {
      for (NOXcSnode& point : chain.Points()) {
        const NOXMABMath2DVector step = point.next ? point.next->uv.Difference(point.uv) : NOXMABMath2DVector();
        const double along = Dot(OffsetFrom(point), step);
        if (step.SquareNorm() <= kShortestStep * squareScale_ || along < 0 || along > step.SquareNorm()) continue;
        const double square = Square(Cross(OffsetFrom(point), step)) / step.SquareNorm();
        if (square >= bestSquare) continue;
        best = &point;
        bestSquare = square;
      }
    }
    return best;
  }

  const FaceSilhouettes& found_;
  const NOXcHface& face_;
  const IsolineGrid& grid_;
  NOXcInterSilh& crossing_;
  NOXMABMathPoint& point_;
  const NOXMABHLRTorusSpec* sideOnTorus_;
  double squareScale_;  ///< Of the squared distances that say a point or a step is no distance.
  NOXcSnode* nearest_ = nullptr;
  double nearestSquare_ = std::numeric_limits<double>::infinity();
};

void StartRingOnBoundary(NOXcSilhSurface& ring) {
  const auto isOnBoundary = [](const NOXcSnode& point) { return point.crossing && point.crossing->loop; };
  if (NOXcSnode* start = ring.Points().Find(isOnBoundary)) ring.first = start;
}

bool AreJoinedByTangentEdge(const NOXcSface& region, const NOXcNode* a, const NOXcNode* b) {
  const auto joinsThem = [&](const NOXcCosedge& cosedge) {
    const NOXcSedge& stretch = *cosedge.stretch;
    // A pole is one point in space, along which no silhouette can run.
    if (!stretch.owner) return false;
    return std::minmax<const NOXcNode*>(stretch.startNode, stretch.endNode) == std::minmax(a, b) &&
           std::abs(region.face->SilhouetteFunction(cosedge.GetSurfaceParam(stretch.Midpoint()))) < kDotTolerance;
  };
  return region.Loops().Any([&](const NOXcSloop& loop) { return loop.Cosedges().Any(joinsThem); });
}

/// What lies beyond the contact becomes the next chain.
void SplitAtFirstContact(const NOXcSface& region, NOXcSilhSurface& chain) {
  NOXcSnode* earlier = nullptr;
  bool isFirstSpan = true;
  for (NOXcSnode& point : chain.Points()) {
    if (!point.crossing) continue;
    if (!point.Node()) return;
    if (earlier && AreJoinedByTangentEdge(region, earlier->Node(), point.Node())) {
      if (isFirstSpan) {
        chain.first = &point;
        return;
      }
      earlier->next = point.previous = nullptr;
      if (point.next) chain.next = new NOXcSilhSurface(point, chain.next);
      return;
    }
    isFirstSpan = !earlier;
    earlier = &point;
  }
}

}  // namespace

void AnchorChains(FaceSilhouettes& found, const IsolineGrid& grid) {
  for (NOXcInterSilh& crossing : found.CrossingPoints()) {
    if (crossing.loop && crossing.node) Anchoring(found, grid, crossing).Run();
  }
  for (NOXcSilhSurface& chain : found.Chains()) {
    if (chain.IsRing()) StartRingOnBoundary(chain);
  }
}

void SplitChainsAtBoundaryContacts(FaceSilhouettes& found) {
  if (!found.boundaryIsTangent) return;
  for (NOXcSilhSurface& chain : found.Chains()) SplitAtFirstContact(found.region, chain);
}
