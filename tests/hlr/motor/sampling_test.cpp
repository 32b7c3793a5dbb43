// The fallback of the count walk: each segment is marked by classifying points of it against the regions of its cell.

#include "hlr/motor/visibility/sampling.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "hlr/framework/geometry/curve.h"
#include "hlr/framework/topology/edge.h"
#include "hlr/motor/crossings/crossing_search.h"
#include "hlr/motor/edge_on/edge_on_pass.h"
#include "hlr/motor/model/model.h"
#include "hlr/motor/records/vector_math.h"
#include "hlr/motor/visibility/count_walk.h"
#include "hlr/motor/visibility/node_counts.h"
#include "hlr/motor/visibility/segments.h"
#include "system/memory/pools.h"
#include "tests/hlr/motor/prepared_view.h"

namespace {

/// Runs the hidden-line pass up to the segments, as a whole run does for bodies that do not touch.
void MakeSegmentsOf(PreparedView& prepared) {
  NOXcCellGrid& grid = prepared.Grid();
  TheModel().SortFacesByDepth();
  ASSERT_TRUE(HideBehindEdgeOnFaces(grid) && CoverRegions(grid) && CountHidingFacesAtNodes(grid));
  TheModel().MarkContourNodes();
  FileContourPieces(grid);
  ASSERT_TRUE(FindCrossings(grid).empty());
  ASSERT_TRUE(NodeJumps());
  NOXMABVYXReleasePool(kBoxPool);
  ASSERT_TRUE(MakeSegments(grid));
}

/// Whether the faces of the scene hide the point, as its ray to the eye tells. Nothing where that ray grazes a face or
/// leaves the point's own faces at a slant that a tolerance could turn.
std::optional<bool> IsHiddenByRay(const KnownScene& scene, const NOXMABHLRCamera& camera,
                                  const NOXMABMathPoint& point) {
  const NOXMABMathVector toEye =
      UnitVector(camera.eye - (camera.kind == ProjectionKind::kPerspective ? point : camera.target));
  bool hidden = false;
  for (const KnownShape& shape : scene) {
    for (const KnownShape::Hit& hit : shape.Hits({point.x, point.y, point.z}, {toEye.x, toEye.y, toEye.z})) {
      if (hit.distance > 1e-4 && hit.cosine < 0.02) return std::nullopt;
      hidden = hidden || hit.distance > 1e-4;
    }
  }
  return hidden;
}

/// The same answer at the middle of the segment and on either side of it along the edge.
std::optional<bool> TruthOf(const KnownScene& scene, const NOXMABHLRCamera& camera, const NOXcHedge& edge,
                            const NOXcSegment& segment) {
  std::optional<bool> truth;
  for (const double ratio : {0.4, 0.5, 0.6}) {
    const auto hidden = IsHiddenByRay(scene, camera, edge.edge->GetCurve()->EvalPoint(segment.ParamAtRatio(ratio)));
    if (!hidden || (truth && *truth != *hidden)) return std::nullopt;
    truth = hidden;
  }
  return truth;
}

/// Whatever the count said, sampling a chain again marks each of its segments anew, and as rays to the eye find them:
/// on polyhedra, and on turned solids and sheets whose faces fold over their own outlines. The segments of stretches
/// that the earlier stages decided are sampled too, and get a mark of 0 or 1.
TEST(Sampling, MarksEverySegmentOfAChainAsRaysDo) {
  constexpr std::uint8_t kUnmarked = 0xAB;
  int compared = 0;
  for (unsigned seed = 1; seed <= 8; ++seed) {
    RandomScenes random(seed);
    const KnownScene scenes[] = {random.ConvexPolyhedra(), random.Crystal(), random.TurnedPart(), random.TurnedSheet(),
                                 random.LooseBodies()};
    for (const KnownScene& scene : scenes) {
      for (const ProjectionKind kind : {ProjectionKind::kParallel, ProjectionKind::kPerspective}) {
        SCOPED_TRACE(testing::Message() << "seed " << seed << ", " << scene.size() << " bodies, kind " << int(kind));
        const NOXMABHLRCamera camera = random.Camera(kind);
        WalkedScene walked;
        AddShapes(walked, scene);
        PreparedView prepared(walked, camera);
        MakeSegmentsOf(prepared);
        for (NOXcHedge& edge : TheModel().Edges()) {
          if (!edge.firstSegment) continue;
          for (NOXcSegment& segment : Chain(edge.firstSegment)) segment.hiddenMark = kUnmarked;
          ChainVisibility(*edge.firstSegment, prepared.Grid());
          for (const NOXcSegment& segment : Chain(edge.firstSegment)) {
            ASSERT_LE(segment.hiddenMark, 1);
            if (!segment.stretch->IsUndecided()) continue;
            const auto truth = TruthOf(scene, camera, edge, segment);
            if (!truth) continue;
            const NOXMABMathPoint middle = edge.edge->GetCurve()->EvalPoint(segment.ParamAtRatio(0.5));
            EXPECT_EQ(segment.IsHidden(), *truth) << "at " << middle.x << " " << middle.y << " " << middle.z;
            ++compared;
          }
        }
      }
    }
  }
  EXPECT_GT(compared, 5000);
}

/// The segment of `edge` that holds the place `param`, if any.
NOXcSegment* SegmentAt(NOXcHedge& edge, const NOXMABCrvParam& param) {
  for (NOXcSegment& segment : Chain(edge.firstSegment)) {
    if (edge.runsBackwards ? segment.endParam < param : segment.endParam > param) return &segment;
  }
  return nullptr;
}

/// Where an edge changes visibility behind a contour that is itself hidden there and is no coil, the marks of both
/// edges are taken anew by sampling, whatever they were and however they were found. The test makes the contour hidden
/// by spoiling all its marks, and spoils those of the edge beyond the change: all come back as rays to the eye find
/// them.
TEST(Sampling, PostPassSamplesAnEdgeAndTheHiddenContourItChangesBehind) {
  constexpr std::uint8_t kSpoilt = 2;  // No sample gives a count; the count walk does.
  int spoilt = 0;
  int compared = 0;
  for (unsigned seed = 1; seed <= 12; ++seed) {
    RandomScenes random(seed);
    for (const KnownScene& scene : {random.LooseBodies(), random.ConvexPolyhedra(), random.TurnedPart()}) {
      SCOPED_TRACE(testing::Message() << "seed " << seed << ", " << scene.size() << " bodies");
      const NOXMABHLRCamera camera = random.Camera(ProjectionKind::kParallel);
      WalkedScene walked;
      AddShapes(walked, scene);
      PreparedView prepared(walked, camera);
      MakeSegmentsOf(prepared);
      // As if every walk had fallen back to sampling: what was sampled once is sampled again all the same.
      for (NOXcHedge& edge : TheModel().Edges()) {
        if (edge.firstSegment) ChainVisibility(*edge.firstSegment, prepared.Grid());
      }
      std::vector<NOXcHedge*> touched;
      for (NOXcHedge& edge : TheModel().Edges()) {
        for (NOXcSegment& segment : Chain(edge.firstSegment)) {
          if (!segment.endJump || (segment.IsHidden() && segment.next && segment.next->IsHidden())) continue;
          NOXcHedge* contour = segment.endJump->crossingPiece->stretch->owner;
          if (!contour) break;
          const bool isCoil =
              contour->IsDrawable() != 0 || (contour->IsSilhouette() && contour->silhouetteFace->IsStripGrid());
          const NOXcSegment* behind = SegmentAt(*contour, segment.endJump->otherParam);
          if (isCoil || !behind || contour == &edge) continue;
          if (segment.next) {
            for (NOXcSegment& other : Chain(segment.next->next)) other.hiddenMark = kSpoilt;
          }
          for (NOXcSegment& other : Chain(contour->firstSegment)) other.hiddenMark = kSpoilt;
          touched = {&edge, contour};
          break;
        }
        if (!touched.empty()) break;
      }
      if (touched.empty()) continue;
      ++spoilt;
      PostPass(prepared.Grid());
      for (NOXcHedge* edge : touched) {
        for (const NOXcSegment& segment : Chain(edge->firstSegment)) {
          ASSERT_LE(segment.hiddenMark, 1);
          if (!segment.stretch->IsUndecided()) continue;
          const auto truth = TruthOf(scene, camera, *edge, segment);
          if (!truth) continue;
          EXPECT_EQ(segment.IsHidden(), *truth);
          ++compared;
        }
      }
    }
  }
  EXPECT_GT(spoilt, 10);
  EXPECT_GT(compared, 50);
}

}  // namespace
