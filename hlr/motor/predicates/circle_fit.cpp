/*
 * Fits a circle in space to samples of a stretch's curve, and measures from its centre the angle
 * between the stretch's ends.
 */
#include "hlr/motor/records/records.h"
#include "math/linear/point_set/point_set.h"

std::optional<NOXcSedge::CircleFit> NOXcSedge::SamplePoints() const {
  constexpr int kSamples = 7;
  if (!owner || !owner->Curve()) return std::nullopt;

  NOXMABMathSetOfPointsND samples(3, kSamples);
  for (int i = 0; i < kSamples; ++i) {
    double coordinates[3];
    // Seven samples make six steps: the ratios run 0, 1/6, 2/6 and on to 1, so both ends are
    // included.
    PointAt(ParamAtRatio(i / (kSamples - 1.0))).GetCoord(coordinates);
    samples.AddPoint(coordinates);
  }
  FittedCircle circle;
  if (!samples.IsCircle({0, 1, 2}, circle, Tol(), 0)) return std::nullopt;
  return CircleFit{circle.center, circle.radius};
}

std::optional<double> NOXcSedge::SampleCurve() const {
  const auto circle = SamplePoints();
  if (!circle) return std::nullopt;
  return (PointAt(startParam) - circle->centre).GetAngle(PointAt(endParam) - circle->centre);
}
