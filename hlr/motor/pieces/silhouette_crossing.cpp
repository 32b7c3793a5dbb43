// Where a face's silhouette crosses one piece of its boundary.

#include "hlr/motor/records/records.h"

namespace {

constexpr int kMostSteps = 30;
constexpr double kFineDotTolerance = 1e-5;
constexpr double kSideStep = 0.01;  ///< In the parameter plane.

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

  /// Gives up as soon as a step does not come closer to zero.
  std::optional<NOXMABCrvParam> FalsePosition(double atStart, double atEnd, double threshold) const {
    NOXMABCrvParam a = start;
    NOXMABCrvParam b = end;
    double best = std::min(std::abs(atStart), std::abs(atEnd));
    for (int step = 0; step < kMostSteps; ++step) {
      const NOXMABCrvParam param = ParamBetween(atStart / (atStart - atEnd), a, b);
      const double value = (*this)(param);
      if (std::abs(value) > best) break;
      best = std::abs(value);
      if (best < threshold) return param;
      const bool replacesStart = value * atStart >= 0;
      (replacesStart ? a : b) = param;
      (replacesStart ? atStart : atEnd) = value;
    }
    return std::nullopt;
  }

  NOXMABCrvParam Bisect(double threshold) const {
    NOXMABCrvParam a = start;
    NOXMABCrvParam b = end;
    NOXMABCrvParam param;
    const double atStart = (*this)(start);
    for (int step = 0; step < kMostSteps; ++step) {
      param = ParamBetween(0.5, a, b);
      const double value = (*this)(param);
      if (std::abs(value) < threshold) break;
      (value * atStart >= 0 ? a : b) = param;
    }
    return param;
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
  return std::abs(function(function.end)) < kMathTolerance ? function.end : function.Bisect(kDotTolerance);
}

std::optional<NOXMABCrvParam> NOXcMedge::SilhouetteZero(const NOXcHface& face, double atStart, double atEnd) const {
  const NOXcCosedge* cosedge = stretch->FindCosedgeOnFace(face);
  if (!cosedge) return std::nullopt;
  const FunctionAlongPiece function(*this, face, *cosedge);
  if (atStart * atEnd < 0) {
    const auto root = function.FalsePosition(atStart, atEnd, kFineDotTolerance);
    return root ? *root : function.Bisect(kFineDotTolerance);
  }
  if (std::min(std::abs(atStart), std::abs(atEnd)) >= kFineDotTolerance) return std::nullopt;
  return std::abs(atStart) <= std::abs(atEnd) ? function.start : function.end;
}
