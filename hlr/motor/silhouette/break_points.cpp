// Break-points: where a silhouette runs along the view, and so has a cusp in the drawing.

#include "hlr/motor/model/model.h"
#include "hlr/motor/records/param_bracket.h"
#include "hlr/motor/records/trace.h"
#include "hlr/motor/regions/stage.h"
#include "hlr/motor/view/view.h"

namespace {

// The value is the dot product of two unit vectors, so these are cosines; a break-point is where it is below the dot
// tolerance. The band, the turn and the count are fixed numbers, not scaled to the face or the view.
/// Where the value stays below this at both ends of a piece, it may pass through zero and back between them, so the
/// piece's middle is sampled too.
constexpr double kNearZero = 0.08;
/// On a strip, the middle is also sampled where the change of the value along a piece reverses the change along the
/// one before: where their product, a square of a cosine, falls below minus this.
constexpr double kSharpTurn = 0.05;
constexpr int kMostSteps = 20;  ///< Of false position, closing in on a break-point.

struct BreakPoint {
  NOXMABCrvParam param;
  double valueBeyond;  ///< At the far end of the last bracket, or of the piece.
};

/// Seeks the zeros, along one stretch, of the side direction dotted with the direction to the eye.
class BreakPointSearch {
 public:
  explicit BreakPointSearch(const NOXcSedge& stretch) : stretch_(stretch) {}

  /// The pieces must be given in their order, since each starts with its predecessor's end value.
  std::optional<BreakPoint> LocateBreakPoint(const NOXcMedge& piece) {
    const double atStart = endValue_ ? *endValue_ : Value(piece.param, piece.point);
    const double atEnd = Value(piece.GetEndParam(), piece.GetEnd());
    const bool turnsSharply = (atEnd - atStart) * std::exchange(change_, atEnd - atStart) < -kSharpTurn;
    endValue_ = atEnd;

    if (std::abs(atStart) < kDotTolerance) {
      TraceFound(" Break-point on the silhouette  at u =  ", piece.param);
      return BreakPoint{piece.param, atEnd};
    }
    if (std::abs(atEnd) >= kDotTolerance && atStart * atEnd <= 0) {
      return FalsePosition(piece.param, atStart, piece.GetEndParam(), atEnd);
    }
    const bool staysNearZero = std::abs(atStart) < kNearZero && std::abs(atEnd) < kNearZero;
    if (!staysNearZero && !(turnsSharply && stretch_.owner->silhouetteFace->isStrip)) return std::nullopt;

    const NOXMABCrvParam middle = piece.ParamAtRatio(0.5);
    const double atMiddle = Value(middle, piece.GetEnd());
    return atStart * atMiddle > 0 ? std::nullopt : FalsePosition(piece.param, atStart, middle, atMiddle);
  }

 private:
  double ValueTowards(const NOXMABCrvParam& param, const NOXMABMathVector& toEye) const {
    return Dot(stretch_.firstCosedge->SideDirectionAtParam(param), toEye);
  }

  double Value(const NOXMABCrvParam& param, const NOXMABMathPoint& point) const {
    return ValueTowards(param, TheView().DirectionAt(point));
  }

  /// Between values of opposite signs; the view direction is taken on the edge at each step.
  std::optional<BreakPoint> FalsePosition(const NOXMABCrvParam& a, double atA, const NOXMABCrvParam& b,
                                          double atB) const {
    const auto value = [&](const NOXMABCrvParam& param) {
      return ValueTowards(param, TheView().DirectionOnEdge(*stretch_.owner, param));
    };
    const auto outcome = SearchBetweenParams(RootSample<NOXMABCrvParam>{a, atA}, {b, atB},
                                             {.mostSteps = kMostSteps, .threshold = kDotTolerance}, value);
    using End = BracketOutcome<NOXMABCrvParam>::End;
    if (outcome.end == End::kNoRatio) {
      Trace(TraceTopic::kBreakPoints, 4, "Failed to precise the position of a break-point ");
      return std::nullopt;
    }
    if (outcome.end == End::kOutOfSteps) {
      Trace(TraceTopic::kBreakPoints, 2, " Position of the break-point not precise enough ");
    }
    TraceFound("Break-point on the silhouette at w =  ", outcome.last.at);
    return BreakPoint{outcome.last.at, outcome.second.value};
  }

  void TraceFound(const char* text, const NOXMABCrvParam& param) const {
    if (!IsTraced(TraceTopic::kBreakPoints, 4)) return;
    const NOXMABMathPoint point = stretch_.PointAt(param);
    Trace(TraceTopic::kBreakPoints, 4, text, param.GetParam(), " (", point.x, ", ", point.y, ", ", point.z, ")\n");
  }

  const NOXcSedge& stretch_;
  std::optional<double> endValue_;
  double change_ = 0;
};

/// Answers the node at the cusp.
NOXcNode* SplitAtCusp(NOXcSedge& stretch, const NOXcMedge& piece, const BreakPoint& cusp) {
  stretch.owner->silhouetteFace->hasBreakPoints = true;
  const double approach = Dot(stretch.owner->TangentAt(cusp.param), TheView().DirectionAt(piece.point));
  NOXcNode* node = stretch.SplitAt(cusp.param).node;
  if (node) node->kind = approach * cusp.valueBeyond <= 0 ? NodeKind::kCoveredCusp : NodeKind::kOpenCusp;

  // On a sheet both branches count, and the farther one passes behind the fold here.
  NOXcSedge* farther = approach > 0 ? &stretch : stretch.next;
  if (!motorState.modelIsManifold && farther) farther->AddJump(cusp.param, nullptr, {});
  return node;
}

NOXcNode* SplitAtFirstCusp(NOXcSedge& stretch, const NOXcNode* lastCusp) {
  if (!stretch.firstCosedge || !stretch.firstCosedge->Face()) return nullptr;
  BreakPointSearch search(stretch);
  for (const NOXcMedge& piece : Chain(stretch.startNode == lastCusp ? stretch.firstPiece->next : stretch.firstPiece)) {
    if (const auto cusp = search.LocateBreakPoint(piece)) return SplitAtCusp(stretch, piece, *cusp);
  }
  return nullptr;
}

/// On a closed body, a cusp between an open one and a covered one lies behind the body's own face, which does not count
/// at its own nodes. A sheet gives no such cover: its farther branch already carries the fold in its jump, and an open
/// edge may cut the rest of the face away, so there the covered cusp keeps the count its node is given.
void CountFoldsOverCusps(const NOXcHedge& silhouette) {
  const auto count = [](const NOXcNode& one, NOXcNode& other) {
    if (one.kind == NodeKind::kOpenCusp && other.kind == NodeKind::kCoveredCusp) other.hidingCount = 1;
  };
  for (const NOXcSedge& stretch : silhouette.Stretches()) {
    count(*stretch.startNode, *stretch.endNode);
    count(*stretch.endNode, *stretch.startNode);
  }
}

}  // namespace

void NOXcSmodel::FindBreakPoints() {
  for (const NOXcHface& face : TheModel().Faces()) {
    if (face.SpecType() != SurfaceSpecType::kGeneral && face.SpecType() != SurfaceSpecType::kTorus) continue;
    for (const NOXcSilHedge& link : face.Silhouettes()) {
      const NOXcNode* lastCusp = nullptr;
      for (NOXcSedge& stretch : link.edge->Stretches()) lastCusp = SplitAtFirstCusp(stretch, lastCusp);
      if (face.hasBreakPoints && motorState.modelIsManifold) CountFoldsOverCusps(*link.edge);
    }
  }
}
