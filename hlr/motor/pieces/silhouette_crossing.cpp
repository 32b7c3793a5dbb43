// Where a face's silhouette crosses one piece of its boundary.

#include "hlr/motor/records/param_bracket.h"
#include "hlr/motor/records/records.h"

namespace {

// The silhouette function is a cosine, so its thresholds are cosines: the dot tolerance, and the finer ones below.

/// Of false position, and then of the bisection that takes over where it gives up: fixed counts.
constexpr int kMostSteps = 30;
/// At which a zero that splits a piece is taken: a tenth of the dot tolerance, fixed.
constexpr double kFineDotTolerance = 1e-5;
/// In the parameter plane, along the unit side direction: where a piece that runs along the silhouette is tested. A
/// fixed length, not a share of the face.
constexpr double kSideStep = 0.01;
/// Newton steps that settle a crossing on the zero of the silhouette function, and the value at which they stop. What
/// the drawings need is a value below the dot tolerance: at the dot tolerance, a plug in a countersink seen in
/// perspective from (-40, -52, 19) leaves two walks unclosed (a row of the coincident bodies' tests). Below it, this
/// settles a crossing down to rounding, so that the faces on either side of an edge meet it at one node.
constexpr int kMostNewtonSteps = 12;
constexpr double kZeroOfFunction = 1e-13;
/// A share of the piece's span, at least `kMathTolerance` of curve parameter: the step of the central differences
/// that give the slope.
constexpr double kSlopeStep = 1e-7;

/// The silhouette function along a piece, by the parameter of its curve.
class FunctionAlongPiece {
 public:
  FunctionAlongPiece(const NOXcMedge& piece, const NOXcHface& face, const NOXcCosedge& cosedge)
      : start(cosedge.RunsForward() ? piece.param : piece.GetEndParam()),
        end(cosedge.RunsForward() ? piece.GetEndParam() : piece.param),
        face_(face),
        cosedge_(cosedge) {}

  double operator()(const NOXMABCrvParam& param) const {
    return face_.SilhouetteFunction(cosedge_.GetSurfaceParam(param));
  }

  /// Gives up as soon as a step does not come closer to zero than the ends and every step before it.
  std::optional<NOXMABCrvParam> FalsePosition(double atStart, double atEnd, double threshold) const {
    const BracketSteps steps{
        .mostSteps = kMostSteps, .threshold = threshold, .mustImproveOn = std::min(std::abs(atStart), std::abs(atEnd))};
    const auto outcome = SearchBetweenParams(RootSample<NOXMABCrvParam>{start, atStart}, {end, atEnd}, steps, *this);
    return outcome.IsRoot() ? std::optional(outcome.last.at) : std::nullopt;
  }

  /// The last point of the halvings when none reaches the threshold.
  NOXMABCrvParam Bisect(double atEnd, double threshold) const {
    const BracketSteps steps{.mostSteps = kMostSteps, .threshold = threshold, .rule = BracketSteps::Rule::kBisection};
    return SearchBetweenParams(RootSample<NOXMABCrvParam>{start, (*this)(start)}, {end, atEnd}, steps, *this).last.at;
  }

  const NOXMABCrvParam& start;
  const NOXMABCrvParam& end;

 private:
  const NOXcHface& face_;
  const NOXcCosedge& cosedge_;
};

/// At a pole there is no edge to stand on, so the side comes from the way the gap runs in the parameter plane.
NOXMABMath2DVector SideAtPole(const NOXcMedge& piece, const NOXcHface& face, const NOXcCosedge& cosedge) {
  const NOXMABMath2DVector along =
      cosedge.GetSurfaceParam(piece.GetEndParam()).Difference(cosedge.GetSurfaceParam(piece.param));
  return (SignOf(face.face->GetStoredSense() * cosedge.sense) * along.Perpendicular()).Normalized();
}

/// For a piece that runs along the silhouette: where the function changes its sign just inside the face.
std::optional<NOXMABCrvParam> CrossingBeside(const NOXcMedge& piece, const NOXcHface& face,
                                             const NOXcCosedge& cosedge) {
  const auto valueBeside = [&](const NOXMABCrvParam& param) {
    const NOXMABMath2DVector side = cosedge.pcurve ? cosedge.SideInParams(param) : SideAtPole(piece, face, cosedge);
    return face.SilhouetteFunction(cosedge.GetSurfaceParam(param).Translate(kSideStep * side));
  };
  const double first = valueBeside(piece.param);
  const double second = valueBeside(piece.GetEndParam());
  if (first * second > 0 || first == second) return std::nullopt;
  return piece.ParamAtRatio(first / (first - second));
}

}  // namespace

std::optional<NOXMABCrvParam> NOXcMedge::SilhouetteCrossing(const NOXcHface& face, double atStart, double atEnd) const {
  const NOXcCosedge* cosedge = stretch->FindCosedgeOnFace(face);
  if (!cosedge) return std::nullopt;
  const bool startsOnSilhouette = std::abs(atStart) < kDotTolerance;
  if (startsOnSilhouette && std::abs(atEnd) < kDotTolerance) return CrossingBeside(*this, face, *cosedge);
  if (!stretch->owner) return startsOnSilhouette ? param : ParamAtRatio(atStart / (atStart - atEnd));

  const FunctionAlongPiece function(*this, face, *cosedge);
  if (startsOnSilhouette) return function.start;
  if (atStart * atEnd >= 0) return std::nullopt;
  if (const auto root = function.FalsePosition(atStart, atEnd, kDotTolerance)) return root;
  const double atEndAgain = function(function.end);
  return std::abs(atEndAgain) < kMathTolerance ? function.end : function.Bisect(atEndAgain, kDotTolerance);
}

std::optional<NOXMABCrvParam> NOXcMedge::SilhouetteZero(const NOXcHface& face, double atStart, double atEnd) const {
  const NOXcCosedge* cosedge = stretch->FindCosedgeOnFace(face);
  if (!cosedge) return std::nullopt;
  const FunctionAlongPiece function(*this, face, *cosedge);
  if (atStart * atEnd < 0) {
    const auto root = function.FalsePosition(atStart, atEnd, kFineDotTolerance);
    return root ? *root : function.Bisect(atEnd, kFineDotTolerance);
  }
  if (std::min(std::abs(atStart), std::abs(atEnd)) >= kFineDotTolerance) return std::nullopt;
  return std::abs(atStart) <= std::abs(atEnd) ? function.start : function.end;
}

NOXMABCrvParam NOXcMedge::ExactSilhouetteCrossing(const NOXcHface& face, const NOXMABCrvParam& near) const {
  const NOXcCosedge* cosedge = stretch->FindCosedgeOnFace(face);
  if (!cosedge || !cosedge->pcurve || !stretch->owner) return near;
  // Both faces meet the stretch's ends, and a silhouette that grazes a vertex is taken to pass through it.
  for (const NOXMABCrvParam& end : {stretch->startParam, stretch->endParam}) {
    if (ParamDistance(near, end) < stretch->ParamTolerance()) return near;
  }
  const auto value = [&](double at) {
    return face.SilhouetteFunction(cosedge->GetSurfaceParam(NOXMABCrvParam(at, near)));
  };
  // The neighbours' spans are not known here, so this piece's span, on either side, stands for them.
  const double span = std::abs(GetEndParam().GetParam() - param.GetParam());
  const double low = std::max(std::min(param.GetParam(), GetEndParam().GetParam()) - span,
                              std::min(stretch->startParam.GetParam(), stretch->endParam.GetParam()));
  const double high = std::min(std::max(param.GetParam(), GetEndParam().GetParam()) + span,
                               std::max(stretch->startParam.GetParam(), stretch->endParam.GetParam()));
  const double step = kSlopeStep * std::max(span, kMathTolerance);
  double at = near.GetParam();
  double atValue = value(at);
  const double start = std::abs(atValue);
  for (int i = 0; i < kMostNewtonSteps && std::abs(atValue) > kZeroOfFunction; ++i) {
    const double slope = (value(at + step) - value(at - step)) / (2 * step);
    if (!std::isfinite(slope) || slope == 0) break;
    const double next = at - atValue / slope;
    if (!(next >= low && next <= high)) break;
    at = next;
    atValue = value(at);
  }
  return std::abs(atValue) < std::min(start, kDotTolerance) ? NOXMABCrvParam(at, near) : near;
}
