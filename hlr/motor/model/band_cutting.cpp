// Cutting the two faces of a band into strips.

#include <algorithm>

#include "hlr/framework/temporary/temporary_factory.h"
#include "hlr/motor/model/band.h"
#include "math/geometry/parameters/surface_param_set.h"

namespace {

constexpr int kManyEntities = 10;
constexpr double kWideCoil = 1.7;  ///< In widths of the band.
constexpr int kRungPoints = 5;

struct RungEnd {
  NOXcNode* node;
  NOXMABCrvParam param;
};

struct Rung {
  RungEnd onSide;
  RungEnd onOpposite;

  NOXMABMathPoint Middle() const { return ::Middle(onSide.node->point, onOpposite.node->point); }
};

/// Splits one long side of the band into equal spans of its parameter, starting at one of its ends.
class SideCutter {
 public:
  SideCutter(NOXcSedge& stretch, bool fromStart)
      : rest_(&stretch),
        fromStart_(fromStart),
        first_(fromStart ? stretch.startParam : stretch.endParam),
        last_(fromStart ? stretch.endParam : stretch.startParam) {}

  std::optional<RungEnd> CutAt(double ratio) {
    const NOXMABCrvParam param = ParamBetween(ratio, first_, last_);
    const NOXcSedge::Split split = rest_->SplitAt(param);
    if (!split.divided) return std::nullopt;
    if (fromStart_) rest_ = rest_->next;
    return RungEnd{split.node, param};
  }

 private:
  NOXcSedge* rest_;
  bool fromStart_;
  NOXMABCrvParam first_;
  NOXMABCrvParam last_;
};

/// Empty when a side could not be split.
std::vector<Rung> SplitSides(const BandFace& face, int count) {
  SideCutter side(*face.side->stretch, face.side->RunsForward());
  SideCutter opposite(*face.opposite->stretch, !face.opposite->RunsForward());
  std::vector<Rung> rungs;
  for (int i = 1; i <= count; ++i) {
    const auto onSide = side.CutAt(i / (count + 1.0));
    const auto onOpposite = onSide ? opposite.CutAt(i / (count + 1.0)) : std::nullopt;
    if (!onOpposite) return {};
    rungs.push_back({*onSide, *onOpposite});
  }
  return rungs;
}

/// Whether the band's middle line, where it first turns back, keeps well away from where it began.
bool CoilsWidely(const NOXMABMathPoint& sideStart, const NOXMABMathPoint& oppositeEnd, const std::vector<Rung>& rungs) {
  const NOXMABMathPoint start = Middle(sideStart, oppositeEnd);
  const auto heading = [&](std::size_t i) {
    return UnitVector(rungs[i].Middle() - (i == 0 ? start : rungs[i - 1].Middle()));
  };
  const auto distanceFromStart = [&](std::size_t i) { return Across(start - rungs[i].Middle(), heading(i)).Norm(); };
  for (std::size_t i = 2; i < rungs.size(); ++i) {
    if (Dot(heading(i - 1) - heading(0), heading(i) - heading(0)) >= kMathEpsilon) continue;
    return std::min(distanceFromStart(i), distanceFromStart(i - 1)) > kWideCoil * sideStart.DistanceTo(oppositeEnd);
  }
  return false;
}

/// Takes strip after strip off one face.
class StripCutter {
 public:
  explicit StripCutter(BandFace& band)
      : band_(band), rest_(band.side->Face()), tolerance_(std::max(rest_->uTolerance, rest_->vTolerance)) {}

  void Cut(const std::vector<Rung>& rungs) {
    std::vector<NOXcSedge*> stretches;
    for (const Rung& rung : rungs) {
      if (NOXcSedge* stretch = MakeAuxiliaryEdge(rung)) stretches.push_back(stretch);
    }
    if (stretches.empty()) return;
    for (std::size_t i = 0; i < stretches.size(); ++i) {
      CutOffStrip(*stretches[i], i + 1 < stretches.size() ? stretches[i + 1]->startNode : nullptr);
    }
    PlaceHoles(*rest_->firstRegion);
  }

 private:
  bool MeetsObstacle(const NOXMABSurLimits& box) const {
    const auto meets = [&](const NOXMABSurLimits& other) { return box.IntersectsWithTolerance(other, tolerance_); };
    return std::any_of(band_.slantedEnds.begin(), band_.slantedEnds.end(), meets) ||
           std::any_of(band_.holes.begin(), band_.holes.end(), [&](const auto& hole) { return meets(hole.box); });
  }

  NOXcSedge* MakeAuxiliaryEdge(const Rung& rung) const {
    const NOXMABSurParam from = band_.side->GetSurfaceParam(rung.onSide.param);
    const NOXMABSurParam to = band_.opposite->GetSurfaceParam(rung.onOpposite.param);
    NOXMABHLRTemporaryFactory* factory = rest_->face->GetTemporaryFactory();
    if (!factory || MeetsObstacle(NOXMABSurLimits(from, to, true))) return nullptr;

    NOXMABSetOfSurParams points(from, kRungPoints);
    for (int i = 0; i < kRungPoints; ++i) points.Set(i, ParamBetween(i / (kRungPoints - 1.0), from, to));
    NOXMABHLRPCurveTemp* pcurve = factory->CreatePCurve(points, &rest_->Surface());
    NOXMABHLRCurve& curve = *factory->CreateCurve(pcurve);
    NOXMABHLREdge& source = *factory->CreateEdge(&curve, rest_->face, curve.GetStartParam(), curve.GetEndParam());

    auto& edge = *new NOXcHedge(nullptr, source, rung.onSide.node, rung.onOpposite.node, curve.GetStartParam(),
                                curve.GetEndParam());
    edge.entity = rest_->entity;
    edge.auxiliary = true;
    for (const int sense : {-1, 1}) new NOXcCosedge(nullptr, *edge.firstStretch, sense, pcurve);
    edge.firstStretch->BuildPieces();
    edge.firstStretch->state = StretchState::kHidden;
    return edge.firstStretch;
  }

  static NOXcCosedge* CosedgeLeaving(NOXcCosedge& ring, const NOXcNode* node) {
    return Chain(&ring).Find([&](const NOXcCosedge& cosedge) { return cosedge.GetStartNode() == node; });
  }

  /// The ring that holds the next rung goes on to a new face.
  void CutOffStrip(const NOXcSedge& rung, const NOXcNode* onNextRung) {
    NOXcCosedge* kept = rung.firstCosedge;
    NOXcCosedge* passedOn = kept->nextOfStretch;
    NOXcCosedge& ring = *rest_->firstRegion->firstLoop->firstCosedge;
    NOXcCosedge* atStart = CosedgeLeaving(ring, rung.startNode);
    NOXcCosedge* atEnd = CosedgeLeaving(ring, rung.endNode);
    Require(atStart && atEnd);
    atStart->previous->LinkTo(*kept);
    atEnd->previous->LinkTo(*passedOn);
    kept->LinkTo(*atEnd);
    passedOn->LinkTo(*atStart);
    if (CosedgeLeaving(*kept, onNextRung)) std::swap(kept, passedOn);

    NOXcHface& strip = *std::exchange(rest_, new NOXcHface(*rest_->face, *rest_->entity));
    rest_->orientation = strip.orientation;
    rest_->hasBreakPoints = strip.hasBreakPoints;
    rest_->boundsSolid = strip.boundsSolid;
    BoundBy(strip, *kept);
    BoundBy(*rest_, *passedOn);
    PlaceHoles(*strip.firstRegion);
  }

  static void BoundBy(NOXcHface& strip, NOXcCosedge& ring) {
    auto& loop = *new NOXcSloop;
    loop.AdoptRing(ring);
    NOXcSface& region = *strip.firstRegion;
    region.firstLoop = nullptr;
    region.AddLoop(loop);
    region.paramBox = loop.ParamBox();
    strip.isStrip = true;
  }

  void PlaceHoles(NOXcSface& region) {
    std::erase_if(band_.holes, [&](const BandFace::Hole& hole) {
      const bool isInside = region.paramBox.ContainsLimitsWithTolerance(hole.box, tolerance_);
      if (isInside) region.AddLoop(*hole.loop);
      return isInside;
    });
  }

  BandFace& band_;
  NOXcHface* rest_;
  const double tolerance_;
};

}  // namespace

void CutIntoStrips(Band& band, int rungCount) {
  const BandFace& first = band[0];
  const NOXMABMathPoint sideStart = first.side->GetStartNode()->point;
  const NOXMABMathPoint oppositeEnd = first.opposite->GetEndNode()->point;
  const std::vector<Rung> rungs = SplitSides(first, rungCount);
  if (rungs.empty()) return;

  first.side->stretch->owner->bordersBand = first.opposite->stretch->owner->bordersBand = true;
  // A scene of many springs is not worth the strips.
  if (motorState.entityCount > kManyEntities && CoilsWidely(sideStart, oppositeEnd, rungs)) return;
  for (BandFace& face : band) StripCutter(face).Cut(rungs);
}
