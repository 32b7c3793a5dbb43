// Cutting the two faces of a band into strips.

#include <algorithm>
#include <optional>

#include "hlr/framework/temporary/temporary_factory.h"
#include "hlr/motor/model/band.h"
#include "math/geometry/parameters/surface_param_set.h"

namespace {

// How many strips: one per patch that the edge spans, but at least and at most these many cuts.
constexpr int kFewestRungs = 10;
constexpr int kHalvingStrength = 2;    ///< An edge of this strength gets half as many cuts,
constexpr int kFewestHalvedRungs = 2;  ///< but at least these many.
constexpr int kMostRungs = 500;

// A scene of many springs is not worth the strips of a band that coils widely.
constexpr int kManyEntities = 10;
constexpr double kWideCoil = 1.7;  ///< In widths of the band at its start.
/// Below this, in model units, two middles of rungs coincide and the band has no course.
constexpr double kShortestStep = kMathEpsilon;
/// The turn of the middle line against its first heading counts as turning back from this dot product down.
constexpr double kTurnsBack = kMathEpsilon;

constexpr int kRungPoints = 5;  ///< Of the pcurve of an auxiliary edge, evenly from one side to the other.

/// Where one cut crosses the band: its nodes on the drawable edge and on the opposite edge.
struct Rung {
  std::array<NOXcNode*, 2> nodes;
  std::array<NOXMABCrvParam, 2> params;
};

/// Splits one long side of the band into equal spans of its parameter, starting at one of its ends.
class SideCutter {
 public:
  SideCutter(NOXcSedge& stretch, bool fromStart)
      : rest_(&stretch), fromStart_(fromStart), start_(stretch.startParam), end_(stretch.endParam) {}

  /// At `ratio` of the stretch as it was before the cuts, or of the other way when the cuts start at its end. Answers
  /// the cut's node and parameter; nothing when the stretch could not be split there.
  std::optional<std::pair<NOXcNode*, NOXMABCrvParam>> CutAt(double ratio) {
    const NOXMABCrvParam param = ParamBetween(fromStart_ ? ratio : 1 - ratio, start_, end_);
    const NOXcSedge::Split split = rest_->SplitAt(param);
    if (!split.divided) return std::nullopt;
    if (fromStart_) rest_ = rest_->next;
    return std::pair{split.node, param};
  }

 private:
  NOXcSedge* rest_;  ///< The part that holds the points still to be cut.
  bool fromStart_;
  NOXMABCrvParam start_;
  NOXMABCrvParam end_;
};

/// Watches the middle line of the band as it is cut, until that turns back from its first heading. A band that then
/// keeps far from where it began coils widely.
class CoilWatch {
 public:
  CoilWatch(const NOXMABMathPoint& start, double width) : start_(start), width_(width) {}

  /// False when the middle does not move on: the band has no course.
  bool Add(const NOXMABMathPoint& middle) {
    if (isDecided_) return true;
    const NOXMABMathVector step = middle - (count_ == 0 ? start_ : previous_);
    if (step.Norm() <= kShortestStep) return false;
    const NOXMABMathVector heading = UnitVector(step);
    if (++count_ == 1) firstHeading_ = heading;
    if (count_ > 2 && Dot(previousHeading_ - firstHeading_, heading - firstHeading_) < kTurnsBack) {
      isDecided_ = true;
      const double apart = std::min(DistanceFromStart(middle, heading), DistanceFromStart(previous_, previousHeading_));
      coilsWidely_ = motorState.entityCount > kManyEntities && apart > kWideCoil * width_;
    }
    previous_ = middle;
    previousHeading_ = heading;
    return true;
  }

  bool CoilsWidely() const { return coilsWidely_; }

 private:
  double DistanceFromStart(const NOXMABMathPoint& through, const NOXMABMathVector& along) const {
    return Across(start_ - through, along).Norm();
  }

  NOXMABMathPoint start_;
  double width_;
  NOXMABMathPoint previous_;
  NOXMABMathVector firstHeading_;
  NOXMABMathVector previousHeading_;
  int count_ = 0;
  bool isDecided_ = false;
  bool coilsWidely_ = false;
};

int RungCount(const BandFace& face, int strength) {
  const NOXcCosedge& side = *face.side;
  const PatchCounts spanned =
      PatchCounts::Between(side.PCurvePoint(side.stretch->startParam), side.PCurvePoint(side.stretch->endParam));
  int count = std::max({spanned.u, spanned.v, kFewestRungs});
  if (strength == kHalvingStrength) count /= 2;
  return std::clamp(count, kFewestHalvedRungs, kMostRungs);
}

/// The cuts of both long sides, by the ratio along the drawable edge (the first at ratio 1 / (n + 1)). Empty when a
/// side could not be split or the band ends the pass; `coilsWidely` tells whether it is to be left uncut.
std::vector<Rung> SplitSides(const BandFace& face, int count, bool& coilsWidely) {
  const NOXcCosedge& side = *face.side;
  const NOXcCosedge& opposite = *face.opposite;
  SideCutter sideCutter(*side.stretch, side.RunsForward());
  SideCutter oppositeCutter(*opposite.stretch, !opposite.RunsForward());
  const NOXMABMathPoint sideStart = side.GetStartNode()->point;
  const NOXMABMathPoint oppositeEnd = opposite.GetEndNode()->point;
  CoilWatch watch(Middle(sideStart, oppositeEnd), sideStart.DistanceTo(oppositeEnd));

  std::vector<Rung> rungs(count);
  for (int i = 1; i <= count; ++i) {
    const double ratio = i / (count + 1.0);
    const auto onSide = sideCutter.CutAt(ratio);
    const auto onOpposite = onSide ? oppositeCutter.CutAt(ratio) : std::nullopt;
    if (!onOpposite || !watch.Add(Middle(onSide->first->point, onOpposite->first->point))) return {};
    // Filed by the ratio along the drawable edge from its start.
    const int index = side.RunsForward() ? i : count + 1 - i;
    rungs[index - 1] = {{onSide->first, onOpposite->first}, {onSide->second, onOpposite->second}};
  }
  coilsWidely = watch.CoilsWidely();
  return rungs;
}

/// The rungs in the order in which the strips are taken off: along the drawable edge, unless both long sides run
/// along their loops.
void OrderForCutting(std::vector<Rung>& rungs, const BandFace& face) {
  if (face.side->RunsForward() && face.opposite->RunsForward()) std::reverse(rungs.begin(), rungs.end());
}

/// Makes the auxiliary edges of one face, a null one where a cut would meet an obstacle. False when the factory fails.
class RungMaker {
 public:
  RungMaker(const BandFace& face, NOXMABHLRTemporaryFactory& factory, NOXcEntity& entity)
      : face_(face),
        factory_(factory),
        entity_(entity),
        surface_(face.side->Face()->Surface()),
        tolerance_(std::max(face.side->Face()->uTolerance, face.side->Face()->vTolerance)) {}

  bool Make(const Rung& rung, std::vector<NOXcHedge*>& made) const {
    const NOXMABSurParam from = face_.side->GetSurfaceParam(rung.params[0]);
    const NOXMABSurParam to = face_.opposite->GetSurfaceParam(rung.params[1]);
    if (face_.MeetsObstacle(NOXMABSurLimits(from, to, true), tolerance_)) {
      made.push_back(nullptr);
      return true;
    }
    NOXMABSetOfSurParams points(from, kRungPoints);
    for (int i = 0; i < kRungPoints; ++i) points.Set(i, ParamBetween(i / (kRungPoints - 1.0), from, to));
    NOXMABHLRPCurveTemp* pcurve = factory_.CreatePCurve(points, &surface_);
    NOXMABHLRCurve* curve = pcurve ? factory_.CreateCurve(pcurve) : nullptr;
    if (!curve) return false;
    const NOXMABCrvParam low = curve->GetStartParam();
    const NOXMABCrvParam high = curve->GetEndParam();
    NOXMABHLREdge* source = factory_.CreateEdge(curve, face_.side->Face()->face, low, high);
    if (!source || !factory_.CreateRingNode(pcurve, source, 1) || !factory_.CreateRingNode(pcurve, source, -1)) {
      return false;
    }

    auto& edge = *new NOXcHedge(nullptr, *source, rung.nodes[0], rung.nodes[1], low, high);
    edge.entity = &entity_;
    edge.auxiliary = true;
    for (const int sense : {-1, 1}) new NOXcCosedge(nullptr, *edge.firstStretch, sense, pcurve);
    edge.firstStretch->BuildPieces();
    edge.firstStretch->state = StretchState::kHidden;
    made.push_back(&edge);
    return true;
  }

 private:
  const BandFace& face_;
  NOXMABHLRTemporaryFactory& factory_;
  NOXcEntity& entity_;
  const NOXMABHLRSurface& surface_;
  double tolerance_;
};

/// Takes strip after strip off one face, at its auxiliary edges in order.
class StripCutter {
 public:
  StripCutter(BandFace& face, NOXcEntity& entity)
      : face_(face),
        entity_(entity),
        current_(face.side->Face()),
        tolerance_(std::max(current_->uTolerance, current_->vTolerance)) {
    // The face's holes go to the strips that they lie in.
    if (NOXcSloop* outer = current_->firstRegion ? current_->firstRegion->firstLoop : nullptr) outer->next = nullptr;
  }

  /// False when a rung's ends are not on the current strip's ring.
  bool Cut(const std::vector<NOXcHedge*>& rungs) {
    auto* loop = new NOXcSloop;
    for (std::size_t j = 0; j < rungs.size(); ++j) {
      if (!rungs[j]) continue;
      NOXcCosedge& along = *rungs[j]->firstStretch->firstCosedge;
      NOXcCosedge& back = *along.nextOfStretch;
      if (!Splice(along, back)) return false;

      const NOXcHedge* nextRung = j + 1 < rungs.size() ? rungs[j + 1] : nullptr;
      const bool keepsBack = j + 1 < rungs.size() && RestFollows(along, nextRung);
      Bound(*current_, *loop, keepsBack ? back : along, true);
      NOXcHface& rest = NewStrip();
      loop = new NOXcSloop;
      Bound(rest, *loop, keepsBack ? along : back, !nextRung);
      current_ = &rest;
    }
    return true;
  }

 private:
  /// Splits the ring of the current strip in two, one through each cosedge of the rung.
  bool Splice(NOXcCosedge& along, NOXcCosedge& back) const {
    const NOXcSface* region = current_->firstRegion;
    NOXcCosedge* ring = region && region->firstLoop ? region->firstLoop->firstCosedge : nullptr;
    NOXcCosedge* atStart = ring ? Leaving(*ring, along.GetStartNode()) : nullptr;
    NOXcCosedge* atEnd = ring ? Leaving(*ring, along.GetEndNode()) : nullptr;
    if (!atStart || !atEnd) return false;
    NOXcCosedge& beforeStart = *atStart->previous;
    NOXcCosedge& beforeEnd = *atEnd->previous;
    beforeStart.LinkTo(along);
    along.LinkTo(*atEnd);
    beforeEnd.LinkTo(back);
    back.LinkTo(*atStart);
    return true;
  }

  static NOXcCosedge* Leaving(NOXcCosedge& ring, const NOXcNode* node) {
    return Chain(&ring).Find([&](const NOXcCosedge& cosedge) { return cosedge.GetStartNode() == node; });
  }

  /// Whether the rest of the band lies on the ring through `along`: the next rung ends on the stretch after it, or,
  /// without a next rung on this face, the opposite edge goes on there.
  static bool RestFollows(const NOXcCosedge& along, const NOXcHedge* nextRung) {
    const NOXcSedge& after = *along.next->stretch;
    if (!nextRung) return after.owner && after.owner == along.next->next->stretch->owner;
    const NOXcSedge& rung = *nextRung->firstStretch;
    return rung.startNode == after.startNode || rung.startNode == after.endNode || rung.endNode == after.startNode ||
           rung.endNode == after.endNode;
  }

  NOXcHface& NewStrip() const {
    auto& strip = *new NOXcHface(*current_->face, entity_);
    strip.orientation = current_->orientation;
    strip.hasBreakPoints = current_->hasBreakPoints;
    strip.boundsSolid = current_->boundsSolid;
    return strip;
  }

  /// Makes the ring the outer loop of the strip's region, which keeps the holes already given to it; with
  /// `isComplete`, the region also gets its box and the holes that lie inside it.
  void Bound(NOXcHface& strip, NOXcSloop& loop, NOXcCosedge& ring, bool isComplete) {
    loop.AdoptRing(ring);
    NOXcSface& region = *strip.firstRegion;
    loop.next = region.firstLoop ? region.firstLoop->next : nullptr;
    loop.region = &region;
    region.firstLoop = &loop;
    strip.isStrip = true;
    if (!isComplete) return;
    region.paramBox = loop.ParamBox();
    std::erase_if(face_.holes, [&](const BandFace::Hole& hole) {
      const bool isInside = region.paramBox.ContainsLimitsWithTolerance(hole.box, tolerance_);
      if (isInside) region.AddLoop(*hole.loop);
      return isInside;
    });
  }

  BandFace& face_;
  NOXcEntity& entity_;
  NOXcHface* current_;
  double tolerance_;
};

}  // namespace

bool BandFace::MeetsObstacle(const NOXMABSurLimits& box, double tolerance) const {
  const auto meets = [&](const NOXMABSurLimits& other) { return box.IntersectsWithTolerance(other, tolerance); };
  return std::any_of(shortSides.begin(), shortSides.end(), meets) ||
         std::any_of(holes.begin(), holes.end(), [&](const Hole& hole) { return meets(hole.box); });
}

void CutIntoStrips(Band& band) {
  BandFace& first = band.faces[0];
  NOXcHface& firstFace = *first.side->Face();
  NOXMABHLRTemporaryFactory* factory = firstFace.face->GetTemporaryFactory();
  NOXcHedge* edge = first.side->stretch->owner;
  NOXcHedge* opposite = first.opposite->stretch->owner;
  if (!factory || !firstFace.entity || !edge || !opposite) return;

  bool coilsWidely = false;
  std::vector<Rung> rungs = SplitSides(first, RungCount(first, band.strength), coilsWidely);
  if (rungs.empty()) return;
  if (coilsWidely) {
    edge->bordersBand = opposite->bordersBand = true;
    return;
  }
  OrderForCutting(rungs, first);

  std::array<std::vector<NOXcHedge*>, 2> made;
  for (const Rung& rung : rungs) {
    for (int k = 0; k < 2; ++k) {
      if (!RungMaker(band.faces[k], *factory, *firstFace.entity).Make(rung, made[k])) return;
    }
  }
  for (int k = 0; k < 2; ++k) {
    if (!StripCutter(band.faces[k], *firstFace.entity).Cut(made[k])) return;
  }
  edge->bordersBand = opposite->bordersBand = true;
}
