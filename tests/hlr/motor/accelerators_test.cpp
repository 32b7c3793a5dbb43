// The cell grid, its strips and sub-cells, the visited marks and the depth tests only save work: without them the
// motor must come to the same crossings, counts and drawings.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

#include "hlr/motor/crossings/crossing_search.h"
#include "hlr/motor/crossings/depth_order.h"
#include "hlr/motor/edge_on/edge_on_pass.h"
#include "hlr/motor/model/model.h"
#include "hlr/motor/view/view.h"
#include "hlr/motor/visibility/node_counts.h"
#include "tests/hlr/motor/prepared_view.h"

namespace {

/// A jump as (stretch, contour piece, place on the stretch): the serials of the pieces are the same in every run.
using JumpKey = std::tuple<std::uint32_t, std::uint32_t, double>;

std::uint32_t SerialOf(const NOXcSedge& stretch) { return stretch.firstPiece->serial; }

JumpKey KeyOf(const NOXcSedge& stretch, const NOXcMedge& contour, const NOXMABCrvParam& param) {
  return {SerialOf(stretch), contour.serial, param.GetParam()};
}

std::vector<NOXcMedge*> AllPieces() {
  std::vector<NOXcMedge*> pieces;
  TheModel().ForEachStretch([&](const NOXcSedge& stretch) {
    for (NOXcMedge& piece : stretch.Pieces()) pieces.push_back(&piece);
  });
  return pieces;
}

/// Where two edges touch in space: the edges, and the places on both.
using ContactKey = std::tuple<const NOXcHedge*, const NOXcHedge*, double, double>;

void SortUnique(std::vector<ContactKey>& keys) {
  std::sort(keys.begin(), keys.end());
  const auto samePlace = [](const ContactKey& a, const ContactKey& b) {
    return std::get<0>(a) == std::get<0>(b) && std::get<1>(a) == std::get<1>(b) &&
           std::abs(std::get<2>(a) - std::get<2>(b)) < 1e-6 && std::abs(std::get<3>(a) - std::get<3>(b)) < 1e-6;
  };
  keys.erase(std::unique(keys.begin(), keys.end(), samePlace), keys.end());
}

struct Crossings {
  std::vector<JumpKey> jumps;
  std::vector<ContactKey> contacts;
};

/// Every pair of pieces, with only the rules that say which pairs may meet at all.
Crossings SearchAllPairs() {
  const std::vector<NOXcMedge*> pieces = AllPieces();
  // The search leaves a mark on each piece that it filed as a contour.
  const auto isContour = [](const NOXcMedge& piece) { return piece.filedAsContour; };
  Crossings found;
  for (NOXcMedge* piece : pieces) {
    if (!piece->stretch->IsUndecided()) continue;
    for (NOXcMedge* contour : pieces) {
      if (!isContour(*contour) || contour->stretch == piece->stretch) continue;
      const bool isMutual = isContour(*piece) && contour->stretch->IsUndecided();
      if (isMutual && contour->serial < piece->serial) continue;
      if (!piece->stretch->Adjacent(*contour->stretch) || piece->SharesEndWith(*contour) != SharedEnd::kNone) continue;
      for (CrossingParams crossing : piece->IntersectInView(*contour)) {
        const DepthOrder order = CrossingTest(*piece, *contour, crossing);
        if (order == DepthOrder::kBehind) found.jumps.push_back(KeyOf(*piece->stretch, *contour, crossing.param));
        if (order == DepthOrder::kInFront && isMutual) {
          found.jumps.push_back(KeyOf(*contour->stretch, *piece, crossing.otherParam));
        }
        if (order == DepthOrder::kTouching) {
          found.contacts.emplace_back(piece->stretch->owner, contour->stretch->owner, crossing.param.GetParam(),
                                      crossing.otherParam.GetParam());
        }
      }
    }
  }
  std::sort(found.jumps.begin(), found.jumps.end());
  // Neighbouring pieces of an arc both touch at their common end, and that is one place.
  SortUnique(found.contacts);
  return found;
}

std::vector<ContactKey> KeysOf(const std::vector<EdgeContact>& contacts) {
  std::vector<ContactKey> keys;
  keys.reserve(contacts.size());
  for (const EdgeContact& contact : contacts) {
    keys.emplace_back(contact.edge, contact.other, contact.params.param.GetParam(),
                      contact.params.otherParam.GetParam());
  }
  SortUnique(keys);
  return keys;
}

std::vector<JumpKey> RecordedJumps() {
  std::vector<JumpKey> jumps;
  TheModel().ForEachStretch([&](const NOXcSedge& stretch) {
    for (const NOXcJump& jump : stretch.Jumps()) {
      if (jump.crossingPiece) jumps.push_back(KeyOf(stretch, *jump.crossingPiece, jump.param));
    }
  });
  std::sort(jumps.begin(), jumps.end());
  return jumps;
}

void CountAtNodes(PreparedView& prepared) {
  ASSERT_TRUE(HideBehindEdgeOnFaces(prepared.Grid()) && CoverRegions(prepared.Grid()) &&
              CountHidingFacesAtNodes(prepared.Grid()));
}

/// Each region against each node, without the grid and the sub-cell masks.
void CountAtNodesOneByOne(PreparedView& prepared) {
  ASSERT_TRUE(HideBehindEdgeOnFaces(prepared.Grid()) && CoverRegions(prepared.Grid()));
  for (const NOXcHface& face : TheModel().Faces()) {
    for (NOXcSface& region : face.Regions()) {
      if (!region.CanHide() || region.box.IsEmpty()) continue;
      for (NOXcNode& node : TheModel().Nodes()) {
        if (!node.firstLink || node.RemoveHidingFace(region)) continue;
        ViewRecord record = NodeViewRecord(node);
        if (!IsInSfaceBox(record.inView, region) || !node.HasUnstatedEdge()) continue;
        record.RelateTo(region);
        node.hidingCount += region.classifier->IsHiding(record).layers;
      }
    }
  }
}

using NodeCount = std::pair<NOXMABMathPoint, int>;

/// Where bodies touch, a node on the outline of another body's face is merged with the node there, and which of the
/// two remains depends on the order of the tests.
std::vector<NodeCount> NodeCounts() {
  std::vector<NodeCount> counts;
  for (const NOXcNode& node : TheModel().Nodes()) {
    if (node.firstLink) counts.emplace_back(node.point, node.hidingCount);
  }
  return counts;
}

void ExpectSameCounts(const std::vector<NodeCount>& found, const std::vector<NodeCount>& expected) {
  ASSERT_EQ(found.size(), expected.size());
  for (const auto& [point, count] : expected) {
    const auto same = std::find_if(found.begin(), found.end(), [&point = point, count = count](const NodeCount& other) {
      return other.first.DistanceTo(point) < 10 * kTestSettings.tolerance && other.second == count;
    });
    EXPECT_NE(same, found.end()) << "node at " << point.x << ' ' << point.y << ' ' << point.z << ", count " << count;
  }
}

struct SeededCase {
  unsigned seed;
  ProjectionKind kind;
};

std::vector<SeededCase> SeededCases() {
  std::vector<SeededCase> cases;
  for (unsigned seed = 1; seed <= 12; ++seed) {
    for (const ProjectionKind kind : {ProjectionKind::kParallel, ProjectionKind::kPerspective}) {
      cases.push_back({seed, kind});
    }
  }
  return cases;
}

std::vector<KnownScene> Polyhedra(RandomScenes& random) {
  return {random.Crystal(), random.CrystalSheet(), random.Bricks(), random.ConvexPolyhedra()};
}

TEST(Accelerators, CrossingsAreThoseOfAllPairs) {
  std::size_t jumps = 0;
  std::size_t contacts = 0;
  for (const auto& [seed, kind] : SeededCases()) {
    RandomScenes random(seed);
    for (const KnownScene& scene : Polyhedra(random)) {
      SCOPED_TRACE(testing::Message() << "seed " << seed << " kind " << int(kind) << " bodies " << scene.size());
      WalkedScene walked;
      AddShapes(walked, scene);
      PreparedView prepared(walked, random.Camera(kind));
      CountAtNodes(prepared);
      TheModel().MarkContourNodes();
      FileContourPieces(prepared.Grid());
      const std::vector<ContactKey> found = KeysOf(FindCrossings(prepared.Grid()));
      const Crossings allPairs = SearchAllPairs();
      EXPECT_EQ(RecordedJumps(), allPairs.jumps);
      EXPECT_EQ(found, allPairs.contacts);
      jumps += allPairs.jumps.size();
      contacts += found.size();
    }
  }
  EXPECT_GT(jumps, 500U);
  EXPECT_GT(contacts, 10U);
}

TEST(Accelerators, NodeCountsAreThoseOfEachRegionAgainstEachNode) {
  for (const auto& [seed, kind] : SeededCases()) {
    RandomScenes random(seed);
    for (const KnownScene& scene : Polyhedra(random)) {
      SCOPED_TRACE(testing::Message() << "seed " << seed << " kind " << int(kind) << " bodies " << scene.size());
      const NOXMABHLRCamera camera = random.Camera(kind);
      WalkedScene walked;
      AddShapes(walked, scene);
      std::vector<NodeCount> withGrid;
      {
        PreparedView prepared(walked, camera);
        CountAtNodes(prepared);
        withGrid = NodeCounts();
      }
      PreparedView prepared(walked, camera);
      CountAtNodesOneByOne(prepared);
      ExpectSameCounts(NodeCounts(), withGrid);
    }
  }
}

void ExpectGridHoldsTheModel(const NOXMABHLRMotorSettings& settings) {
  WalkedScene walked;
  AddShapes(walked, {Prism({Rectangle(10, 10)}, 10), Prism({Rectangle(3, 40)}, 2)});
  const std::int32_t before = NOXcView::GetCounter();
  {
    PreparedView prepared(walked, {{60, 40, 70}, {5, 5, 5}, ProjectionKind::kParallel}, settings);
    NOXcCellGrid& grid = prepared.Grid();
    const std::int32_t held = NOXcView::GetCounter() - before;
    // A cell is counted as its two list heads of 8 bytes each.
    constexpr int kBytesOfCell = 16;
    ASSERT_GT(held, 0);
    ASSERT_EQ(held % kBytesOfCell, 0);

    NOXMABMathBoxf model;
    TheModel().ForEachStretch([&](const NOXcSedge& stretch) { model.AddBox(*stretch.box); });
    const std::array<int, 2> last = grid.GetCellIndices(model.GetHigh());
    EXPECT_EQ((last[0] + 1) * (last[1] + 1), held / kBytesOfCell);
    EXPECT_EQ(grid.GetCellIndices(model.GetLow()), (std::array{0, 0}));
    for (const double far : {1e9, 1e300}) {
      EXPECT_EQ(grid.GetCellIndices({far, far, 0}), last);
      EXPECT_EQ(grid.GetCellIndices({-far, -far, 0}), (std::array{0, 0}));
    }
    const NOXMABMathPoint across(model.low.x - 1, model.high.y + 1, 0);
    EXPECT_EQ(grid.GetCellIndices(across), (std::array{0, last[1]}));

    grid.ReleaseCells();
    EXPECT_EQ(NOXcView::GetCounter(), before);
  }
  EXPECT_EQ(NOXcView::GetCounter(), before);
}

/// While the grid lives its cells are counted in the view's bytes; a point on the far side of the model lies in the
/// last cell, and points beyond the model lie in the border cells. No cell lies beyond the model, even where a
/// tolerance larger than the model makes the cells larger too.
TEST(Accelerators, CellGridHoldsTheModelAndCountsItsBytes) {
  for (const double tolerance : {kTestSettings.tolerance, 5.0, 1e12}) {
    SCOPED_TRACE(tolerance);
    NOXMABHLRMotorSettings settings = kTestSettings;
    settings.tolerance = tolerance;
    ExpectGridHoldsTheModel(settings);
  }
}

/// The cells that hold the points of the polyline from `from` to `to`, taken `step` apart, and those that hold a point
/// `reach` beside one of them.
void AddCellsAlong(NOXcCellGrid& grid, const NOXMABMathPoint& from, const NOXMABMathPoint& to, double step,
                   double reach, std::set<const NOXcCell2D*>& on, std::set<const NOXcCell2D*>& near) {
  const int count = 1 + static_cast<int>(Flat(from).DistanceTo(Flat(to)) / step);
  for (int k = 0; k <= count; ++k) {
    const NOXMABMathPoint point = from + (static_cast<double>(k) / count) * (to - from);
    on.insert(&grid.GetCellOfPoint(point));
    for (const auto& [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
      near.insert(&grid.GetCellOfPoint({point.x + dx * reach, point.y + dy * reach, 0}));
    }
  }
}

/// A piece is filed in the cells that its bare polyline passes (its view start, its middle where it is curved, its
/// view end), every one of them and no other: an arc is not given the cells beside its chords that the arc itself may
/// reach.
TEST(Accelerators, PiecesAreFiledAlongTheirPolylines) {
  constexpr double kReach = 1e-3;  // Model units: a hundred tolerances of the test, well below an arc's sag of 0.1.
  int curved = 0;
  for (unsigned seed = 1; seed <= 4; ++seed) {
    RandomScenes random(seed);
    for (const ProjectionKind kind : {ProjectionKind::kParallel, ProjectionKind::kPerspective}) {
      SCOPED_TRACE(testing::Message() << "seed " << seed << " kind " << int(kind));
      WalkedScene walked;
      AddShapes(walked, random.TurnedPart());
      PreparedView prepared(walked, random.Camera(kind));
      NOXcCellGrid& grid = prepared.Grid();
      NOXMABMathBoxf model;
      TheModel().ForEachStretch([&](NOXcSedge& stretch) {
        model.AddBox(*stretch.box);
        for (NOXcMedge& piece : stretch.Pieces()) grid.AddMedge(piece);
      });
      std::map<const NOXcMedge*, std::set<const NOXcCell2D*>> filed;
      grid.ForEachCell(model, [&](const NOXcCell2D& cell) {
        for (const NOXcMedgeInCell& link : cell.Pieces()) filed[link.record->piece].insert(&cell);
      });
      for (const NOXcMedge* piece : AllPieces()) {
        if (!piece->filing) continue;
        std::set<const NOXcCell2D*> on;
        std::set<const NOXcCell2D*> near;
        const NOXMABMathPoint end = piece->ViewEnd();
        if (piece->IsCurved()) {
          AddCellsAlong(grid, piece->viewStart, piece->middle, kReach / 2, kReach, on, near);
          AddCellsAlong(grid, piece->middle, end, kReach / 2, kReach, on, near);
          ++curved;
        } else {
          AddCellsAlong(grid, piece->viewStart, end, kReach / 2, kReach, on, near);
        }
        const std::set<const NOXcCell2D*>& cells = filed[piece];
        EXPECT_TRUE(std::includes(cells.begin(), cells.end(), on.begin(), on.end())) << "piece " << piece->serial;
        EXPECT_TRUE(std::includes(near.begin(), near.end(), cells.begin(), cells.end())) << "piece " << piece->serial;
      }
      grid.ReleaseMedgeLinks();
    }
  }
  EXPECT_GT(curved, 100);
}

/// A region seen edge-on and one on the back of a solid are filed in every cell of their boxes; one that faces the
/// eye or away from it at least in every cell that its outline passes.
TEST(Accelerators, RegionsAreFiledByTheirFacing) {
  int onBack = 0;
  for (unsigned seed = 1; seed <= 4; ++seed) {
    RandomScenes random(seed);
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    WalkedScene walked;
    AddShapes(walked, random.ConvexPolyhedra());
    PreparedView prepared(walked, random.Camera(ProjectionKind::kParallel));
    NOXcCellGrid& grid = prepared.Grid();
    const auto lists = [](const NOXcCell2D& cell, const NOXcSface& region) {
      return cell.Regions().Any([&](const NOXcSfaceInCell& link) { return link.record == &region; });
    };
    TheModel().ForEachRegion([&](NOXcSface& region) {
      if (region.box.IsEmpty()) return;
      if (region.facing == 0) {
        onBack += region.workingFacing != 0 ? 1 : 0;
        grid.ForEachCell(region.box, [&](const NOXcCell2D& cell) { EXPECT_TRUE(lists(cell, region)); });
        return;
      }
      for (const LoopPiece piece : region.firstLoop->Pieces()) {
        if (!piece.piece->stretch->owner) continue;
        std::set<const NOXcCell2D*> on;
        std::set<const NOXcCell2D*> near;
        AddCellsAlong(grid, piece.ViewStart(), piece.ViewEnd(), 1e-3, 0, on, near);
        for (const NOXcCell2D* cell : on) EXPECT_TRUE(lists(*cell, region));
      }
    });
  }
  EXPECT_GT(onBack, 10);
}

}  // namespace
