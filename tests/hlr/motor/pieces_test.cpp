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

// The samples by which a piece is found flat all lie on its chord when it spans whole turns of a helix.
TEST(PiecesTest, FollowAHelixOfManyTurns) {
  constexpr double kRadius = 10;
  constexpr double kPitch = 3;
  for (const double turns : {1.0, 2.5, 8.0, 16.0}) {
    SCOPED_TRACE(::testing::Message() << turns << " turns");
    const NOXMABHLRHelixSpec spec(NOXMABMathLine(NOXMABMathPoint(0, 0, 0), NOXMABMathVector(0, 0, 1)),
                                  NOXMABMathVector(1, 0, 0), 0, kTwoPi * turns);
    HelixCurve helix(spec, kRadius, kPitch, turns);
    PointVertex start(helix.EvalPoint(helix.GetStartParam()));
    PointVertex end(helix.EvalPoint(helix.GetEndParam()));
    FakeEdge edge(1, &start, &end, &helix);
    NOXMABHLRContainerEntity entities;
    NOXMABHLREntityEmpty entity(1, &entities, nullptr);
    entity.AddEdge(edge);

    const ProjectedScene projected(entities, Parallel({100, -80, 60}));
    const NOXcHedge& record = *projected.Model().Edges().Find([](const NOXcHedge&) { return true; });
    EXPECT_LT(FarthestFromChords(*record.firstStretch), 10 * kTestSettings.sag);
    EXPECT_GE(record.firstStretch->Pieces().Count(), 4 * turns);
  }
}

}  // namespace
