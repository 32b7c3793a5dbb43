#include "hlr/motor/driver/result_output.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "hlr/framework/compute/result_browser.h"
#include "hlr/framework/topology/edge.h"
#include "hlr/motor/model/model.h"
#include "hlr/motor/records/vector_math.h"
#include "tests/hlr/motor/drawn_view.h"
#include "tests/hlr/motor/known_shapes.h"
#include "tests/hlr/motor/prepared_view.h"
#include "tests/hlr/motor/random_scenes.h"
#include "tests/system/fake_services.h"

namespace {

using Visibility = PartVisibility;
constexpr Visibility kV = Visibility::kVisible;
constexpr Visibility kH = Visibility::kHidden;

/// A span of an edge, in steps of its parametric tolerance from the low end of its range.
struct Span {
  double from;
  double to;
  Visibility visibility;

  bool operator==(const Span&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Span& span) {
  return out << '[' << span.from << ", " << span.to << "] " << int(span.visibility);
}

/// A segment that the pass might leave: its length in steps of the edge's parametric tolerance (to the end of the
/// edge when 0), the stretch that it lies on, and whether it is hidden.
struct Piece {
  double length;
  int stretch;
  bool hidden;
};

constexpr double kToEnd = 0;

/// One straight edge of a cube, cut into as many stretches as asked, and reported segment by segment.
class ReportedEdge {
 public:
  ReportedEdge(double side, int stretches) {
    AddShapes(walked_, {Prism({Rectangle(side, side)}, side)});
    prepared_.emplace(walked_, NOXMABHLRCamera{{3 * side, 2 * side, 4 * side}, {0, 0, 0}, ProjectionKind::kParallel});
    for (NOXcHedge& candidate : TheModel().Edges()) {
      const NOXcSedge& stretch = *candidate.firstStretch;
      if (!candidate.IsSilhouette() && !stretch.next && stretch.startParam < stretch.endParam) edge_ = &candidate;
    }
    low_ = edge_->firstStretch->startParam;
    high_ = edge_->firstStretch->endParam;
    step_ = edge_->paramTolerance;
    for (int k = 1; k < stretches; ++k) Stretch(k - 1).SplitAt(At(ParamDistance(high_, low_) / step_ * k / stretches));
  }

  NOXcHedge& Edge() { return *edge_; }
  NOXcSedge& Stretch(int index) {
    NOXcSedge* stretch = edge_->firstStretch;
    while (index-- > 0) stretch = stretch->next;
    return *stretch;
  }

  /// Chains the segments, the first starting `overshoot` steps before the edge's range and the last ending as far
  /// beyond it.
  std::vector<Span> Report(const std::vector<Piece>& pieces, bool mergesAllAlike = false, double overshoot = 0) {
    NOXcSegment** tail = &edge_->firstSegment;
    double from = -overshoot;
    for (const Piece& piece : pieces) {
      const double to = piece.length == kToEnd ? ParamDistance(high_, low_) / step_ + overshoot : from + piece.length;
      auto* segment = new NOXcSegment(Stretch(piece.stretch));
      segment->startParam = At(from);
      segment->endParam = At(to);
      segment->hiddenMark = piece.hidden ? 1 : 0;
      *tail = segment;
      tail = &segment->next;
      from = to;
    }
    const BrowserReference browser(new NOXMABHLRResultBrowserBase);
    ReportSegments(*edge_, *browser, mergesAllAlike);
    return Spans(*browser);
  }

  std::vector<Span> Spans(NOXMABHLRResultBrowserBase& browser) const {
    std::vector<Span> spans;
    if (browser.IsEmpty()) return spans;
    browser.SelectAll();
    for (; browser.HasCurrentPart(); browser.GoToNextPart()) {
      NOXMABCrvParam start;
      NOXMABCrvParam end;
      browser.GetStartParam(start);
      browser.GetEndParam(end);
      spans.push_back({Steps(start), Steps(end), browser.GetVisibility()});
    }
    return spans;
  }

  /// The whole range, in steps.
  double Length() const { return Steps(high_); }

 private:
  NOXMABCrvParam At(double steps) const {
    return ParamBetween(steps * step_ / ParamDistance(high_, low_), low_, high_);
  }
  /// Rounded to a thousandth of a step, which the parameters' arithmetic keeps.
  double Steps(const NOXMABCrvParam& param) const { return std::round(1000 * (param.Difference(low_) / step_)) / 1000; }

  WalkedScene walked_;
  std::optional<PreparedView> prepared_;
  NOXcHedge* edge_ = nullptr;
  NOXMABCrvParam low_;
  NOXMABCrvParam high_;
  double step_ = 0;
};

/// The shortest segment that is kept is the edge's parametric tolerance in a model smaller than 10 units, and ten
/// times that in larger ones. Shorter ones join the kept segment before them, or else the one after them.
TEST(ResultOutput, SegmentsShorterThanTheToleranceJoinTheirNeighbours) {
  struct Case {
    const char* name;
    std::vector<Piece> pieces;
    std::vector<Span> inLargeModel;  ///< Ends as multiples of the tolerance; `kToEnd` stands for the range's end.
    std::vector<Span> inSmallModel;
  };
  const Case cases[] = {
      {"a sliver in the middle joins the piece before",
       {{1000, 0, false}, {0.5, 0, true}, {kToEnd, 0, true}},
       {{0, 1000.5, kV}, {1000.5, kToEnd, kH}},
       {{0, 1000.5, kV}, {1000.5, kToEnd, kH}}},
      {"two slivers in a row join the piece before",
       {{1000, 0, false}, {0.5, 0, true}, {0.5, 0, false}, {kToEnd, 0, true}},
       {{0, 1001, kV}, {1001, kToEnd, kH}},
       {{0, 1001, kV}, {1001, kToEnd, kH}}},
      {"a sliver at the start joins the piece after",
       {{0.5, 0, true}, {kToEnd, 0, false}},
       {{0, kToEnd, kV}},
       {{0, kToEnd, kV}}},
      {"a piece of five tolerances is a sliver only in a large model",
       {{1000, 0, false}, {5, 0, true}, {kToEnd, 0, false}},
       {{0, kToEnd, kV}},
       {{0, 1000, kV}, {1000, 1005, kH}, {1005, kToEnd, kV}}},
      {"a lone sliver stays", {{0.5, 0, true}}, {{0, 0.5, kH}}, {{0, 0.5, kH}}},
      {"alike pieces of one stretch are one part",
       {{1000, 0, true}, {1000, 0, true}, {kToEnd, 0, false}},
       {{0, 2000, kH}, {2000, kToEnd, kV}},
       {{0, 2000, kH}, {2000, kToEnd, kV}}},
  };
  for (const auto& [side, isLarge] : {std::pair{20.0, true}, std::pair{2.0, false}}) {
    for (const Case& test : cases) {
      SCOPED_TRACE(testing::Message() << test.name << (isLarge ? ", large model" : ", small model"));
      ReportedEdge reported(side, 1);
      std::vector<Span> expected = isLarge ? test.inLargeModel : test.inSmallModel;
      for (Span& span : expected) {
        if (span.to == kToEnd) span.to = reported.Length();
      }
      EXPECT_EQ(reported.Report(test.pieces), expected);
    }
  }
}

TEST(ResultOutput, PartsAreClampedIntoTheEdgesRange) {
  ReportedEdge reported(20, 1);
  const double length = reported.Length();
  const std::vector<Span> expected = {{0, 1000, kH}, {1000, length, kV}};
  EXPECT_EQ(reported.Report({{1050, 0, true}, {kToEnd, 0, false}}, false, 50), expected);
}

/// Where two stretches of one edge meet, alike segments are one part only when the edge is not known to be drawn on
/// its own, or when every alike neighbour is to be merged.
TEST(ResultOutput, AlikeSegmentsOfTwoStretchesAreMergedByTheEdgesKind) {
  struct Case {
    const char* name;
    Drawability drawability;
    bool bordersBand;
    bool mergesAllAlike;
    bool secondHidden;
    int parts;
  };
  const Case cases[] = {
      {"a drawable edge keeps its stretches apart", Drawability::kDrawable, false, false, false, 2},
      {"unless all alike are merged", Drawability::kDrawable, false, true, false, 1},
      {"an edge not known to be drawable is merged", Drawability::kUndecided, false, false, false, 1},
      {"an edge found not drawable is merged", Drawability::kNotDrawable, false, false, false, 1},
      {"an edge that borders a band is merged", Drawability::kDrawable, true, false, false, 1},
      {"unlike segments stay apart however the edge is merged", Drawability::kNotDrawable, false, true, true, 2},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    ReportedEdge reported(20, 2);
    reported.Edge().drawability = test.drawability;
    reported.Edge().bordersBand = test.bordersBand;
    const double half = std::round(reported.Length() / 2);
    const std::vector<Span> spans =
        reported.Report({{half, 0, false}, {kToEnd, 1, test.secondHidden}}, test.mergesAllAlike);
    ASSERT_EQ(spans.size(), static_cast<std::size_t>(test.parts));
    EXPECT_EQ(spans.front().from, 0);
    EXPECT_EQ(spans.back().to, reported.Length());
    if (test.parts == 2) {
      EXPECT_EQ(spans.front().to, spans.back().from);
    }
  }
}

TEST(ResultOutput, StretchesBetweenTangentFacesAreNotReported) {
  ReportedEdge reported(20, 2);
  reported.Stretch(1).state = StretchState::kBetweenTangentFaces;
  const double half = std::round(reported.Length() / 2);
  const std::vector<Span> expected = {{0, half, kV}};
  EXPECT_EQ(reported.Report({{half, 0, false}, {kToEnd, 1, false}}), expected);
}

TEST(ResultOutput, TheSwitchMergesAllAlikeParts) {
  EXPECT_FALSE(MergesAllAlikeParts());
  const FakeSettings settings(std::map<std::string, std::string>{{"TPDTEST", "1"}});
  EXPECT_TRUE(MergesAllAlikeParts());
}

/// Where bodies touch, their edges are cut where others meet them, and the pieces on either side of a cut are kept
/// apart when one is a contour and the other is not. The switch, read at the start of each run, merges all alike
/// parts: then each edge is reported as one part per change of visibility, and the changes are those of a run without
/// it.
TEST(ResultOutput, TheSwitchMergesAlikePartsOfARun) {
  const auto changesOfVisibility = [](const DrawnView& view) {
    int changes = 0;
    for (auto part = view.parts.begin(); part != view.parts.end(); ++part) {
      const bool startsEdge = part == view.parts.begin() || std::prev(part)->edge != part->edge;
      changes += startsEdge || std::prev(part)->visibility != part->visibility ? 1 : 0;
    }
    return changes;
  };
  std::size_t partsApart = 0;
  std::size_t partsMerged = 0;
  for (unsigned seed = 1; seed <= 8; ++seed) {
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    RandomScenes random(seed);
    WalkedScene walked;
    const KnownScene scene = random.Stack();
    AddShapes(walked, scene);
    const NOXMABHLRCamera camera = random.Camera(ProjectionKind::kParallel);
    const DrawnView apart = Draw(walked, camera);
    std::optional<DrawnView> merged;
    {
      const FakeSettings settings(std::map<std::string, std::string>{{"TPDTEST", "1"}});
      merged = Draw(walked, camera);
    }
    EXPECT_EQ(static_cast<int>(merged->parts.size()), changesOfVisibility(*merged));
    EXPECT_EQ(changesOfVisibility(apart), changesOfVisibility(*merged));
    EXPECT_EQ(Draw(walked, camera).parts.size(), apart.parts.size());
    partsApart += apart.parts.size();
    partsMerged += merged->parts.size();
  }
  EXPECT_GT(partsApart, partsMerged);
}

/// Before the hidden-line pass every stretch is reported as it stands, its state as its visibility.
TEST(ResultOutput, StretchesAreReportedWithTheirStates) {
  ReportedEdge reported(20, 3);
  reported.Stretch(1).state = StretchState::kHidden;
  reported.Stretch(2).state = StretchState::kBehindEdgeOnFace;
  const BrowserReference browser(new NOXMABHLRResultBrowserBase);
  ReportStretches(reported.Edge(), *browser);
  std::vector<Span> spans = reported.Spans(*browser);
  ASSERT_EQ(spans.size(), 3U);
  const double third = reported.Length() / 3;
  const Visibility expected[] = {kV, kH, Visibility::kBehindEdgeOnFace};
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(spans[k].from, k * third, 1e-3);
    EXPECT_NEAR(spans[k].to, (k + 1) * third, 1e-3);
    EXPECT_EQ(spans[k].visibility, expected[k]);
  }
}

/// Without the hidden-line pass, the edges of the scene are reported, each with parts that tile its range, and no
/// silhouette is.
TEST(ResultOutput, WithoutThePassEveryEdgeIsReportedAndNoSilhouette) {
  WalkedScene walked;
  AddShapes(walked, {Prism({Rectangle(10, 10)}, 10), Prism({Circle(30, 0, 6)}, 10)});
  const NOXMABHLRCamera camera{{80, -60, 70}, {15, 0, 5}, ProjectionKind::kParallel};
  const auto edgesOf = [](const DrawnView& view, bool silhouettes) {
    std::set<const NOXMABHLREdge*> edges;
    for (const DrawnView::Part& part : view.parts) {
      if (part.isSilhouette == silhouettes) edges.insert(part.edge);
    }
    return edges;
  };
  const DrawnView passed = Draw(walked, camera);
  ASSERT_FALSE(edgesOf(passed, true).empty());
  const std::set<const NOXMABHLREdge*> expected = edgesOf(passed, false);

  const DrawnView raw = Draw(walked, camera, false);
  EXPECT_TRUE(edgesOf(raw, true).empty());
  EXPECT_EQ(edgesOf(raw, false), expected);
  for (auto part = raw.parts.begin(); part != raw.parts.end(); ++part) {
    const bool startsEdge = part == raw.parts.begin() || std::prev(part)->edge != part->edge;
    const bool endsEdge = std::next(part) == raw.parts.end() || std::next(part)->edge != part->edge;
    const NOXMABCrvParam low = std::min(part->edge->GetStartParam(), part->edge->GetEndParam());
    const NOXMABCrvParam high = std::max(part->edge->GetStartParam(), part->edge->GetEndParam());
    EXPECT_EQ(part->start.Difference(startsEdge ? low : std::prev(part)->end), 0);
    EXPECT_EQ(part->end.Difference(endsEdge ? high : std::next(part)->start), 0);
  }
}

}  // namespace
