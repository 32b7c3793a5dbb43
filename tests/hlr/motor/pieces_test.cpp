#include <gtest/gtest.h>

#include "hlr/framework/scene/entity.h"
#include "hlr/framework/topology/vertex.h"
#include "tests/hlr/framework/fakes.h"
#include "tests/hlr/motor/helix_curve.h"
#include "tests/hlr/motor/projected_scene.h"

namespace {

/// The farthest that the curve strays from the chords of the pieces, sampled between their ends.
double FarthestFromChords(const NOXcSedge& stretch) {
  double farthest = 0;
  for (const NOXcMedge& piece : stretch.Pieces()) {
    const NOXMABMathPoint& start = piece.point;
    const NOXMABMathVector chord = piece.GetEnd() - start;
    for (int i = 1; i < 16; ++i) {
      const NOXMABMathVector offset = stretch.PointAt(piece.ParamAtRatio(i / 16.0)) - start;
      const double along = chord.SquareNorm() > 0 ? Dot(offset, chord) / chord.SquareNorm() : 0;
      farthest = std::max(farthest, (offset - std::clamp(along, 0.0, 1.0) * chord).Norm());
    }
  }
  return farthest;
}

/// A helix about z as the one edge of a scene, projected in a parallel view.
class ProjectedHelix {
 public:
  ProjectedHelix(double radius, double pitch, double turns)
      : spec_(NOXMABMathLine(NOXMABMathPoint(0, 0, 0), NOXMABMathVector(0, 0, 1)), NOXMABMathVector(1, 0, 0), 0,
              kTwoPi * turns),
        helix_(spec_, radius, pitch, turns),
        start_(helix_.EvalPoint(helix_.GetStartParam())),
        end_(helix_.EvalPoint(helix_.GetEndParam())),
        edge_(1, &start_, &end_, &helix_),
        entity_(1, &entities_, nullptr),
        projected_(AddEdge(), Parallel({100, -80, 60})) {}

  NOXMABMathPoint PointAt(double angle) const { return helix_.EvalPoint({angle, helix_.GetParamRef()}); }
  const NOXcSedge& Stretch() const {
    return *projected_.Model().Edges().Find([](const NOXcHedge&) { return true; })->firstStretch;
  }

 private:
  NOXMABHLRContainerEntity& AddEdge() {
    entity_.AddEdge(edge_);
    return entities_;
  }

  NOXMABHLRHelixSpec spec_;
  HelixCurve helix_;
  PointVertex start_;
  PointVertex end_;
  FakeEdge edge_;
  NOXMABHLRContainerEntity entities_;
  NOXMABHLREntityEmpty entity_;
  ProjectedScene projected_;
};

// The samples by which a piece is found flat all lie on its chord when it spans whole turns of a helix.
TEST(PiecesTest, FollowAHelixOfManyTurns) {
  constexpr double kRadius = 10;
  constexpr double kPitch = 3;
  for (const double turns : {1.0, 2.5, 8.0, 16.0}) {
    SCOPED_TRACE(::testing::Message() << turns << " turns");
    const ProjectedHelix helix(kRadius, kPitch, turns);
    EXPECT_LT(FarthestFromChords(helix.Stretch()), 10 * kTestSettings.sag);
    EXPECT_GE(helix.Stretch().Pieces().Count(), 4 * turns);
  }
}

// A point of the curve is found on its stretch, at its own place, wherever it lies along a piece: a long piece whose
// arc parts from its chord must be searched along the arc in steps of a length. A point beside the curve is found
// only within the reach of the search.
TEST(PiecesTest, FindPointsOnTheirStretchAlongLongPieces) {
  constexpr double kTurns = 1.5;
  constexpr double kTolerance = kTestSettings.tolerance;
  constexpr double kFarOutside = 20;  // In tolerances, beyond the reach of the search on the arc.
  for (const double radius : {10.0, 400.0}) {
    SCOPED_TRACE(::testing::Message() << "radius " << radius);
    const ProjectedHelix helix(radius, radius / 3, kTurns);
    const NOXcSedge& stretch = helix.Stretch();
    for (int i = 1; i < 40; ++i) {
      const double angle = kTwoPi * kTurns * i / 40;
      SCOPED_TRACE(::testing::Message() << "at angle " << angle);
      const NOXMABMathPoint onCurve = helix.PointAt(angle);
      const NOXMABMathVector outward(std::cos(angle), std::sin(angle), 0);
      const auto found = stretch.CrossEdge(onCurve + kTolerance * outward, kTolerance);
      ASSERT_TRUE(found);
      EXPECT_LT(stretch.PointAt(*found).DistanceTo(onCurve), 2 * kTolerance);
      EXPECT_FALSE(stretch.CrossEdge(onCurve + kFarOutside * kTolerance * outward, kTolerance));
    }
  }
}

}  // namespace
