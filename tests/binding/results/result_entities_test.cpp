#include <gmock/gmock.h>

#include "PublicInterfaces/tavik_edge.h"
#include "host/save/save_restore.h"
#include "host/services/api_frame.h"
#include "host/topology/builder.h"
#include "tests/support/saved_text.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;

TAVIK_SEGMENT* Segment(double start) {
  return new TAVIK_SEGMENT({start, start + 0.5}, TavikSegSta::kEdge, TavikSegVis::kHiddenSmooth);
}

std::vector<double> Starts(const TAVIK_SEGMENT* segment) {
  std::vector<double> starts;
  for (; segment; segment = segment->next()) starts.push_back(segment->start_pt());
  return starts;
}

TAVIK_EDGE* Silhouette(TAVIK_SEGMENT* segments, TAVIK_OCC* occurrence = nullptr) {
  const float points[] = {1, 2, 3, 4, 5, 6.5};
  return new TAVIK_EDGE(nullptr, nullptr, nullptr, segments, points, 2, 0, nullptr, occurrence);
}

TEST(ResultEntities, ChainsAreHookedUnhookedAndRolledBack) {
  TAVIK_SEGMENT* const last = Segment(3);
  TAVIK_SEGMENT* const head = Segment(1)->hook(last);
  TAVIK_SEGMENT* const middle = Segment(2)->hook(last);
  EXPECT_THAT(Starts(head), ElementsAre(1, 2, 3));

  InApiFrame([&] {
    EXPECT_EQ(middle->unhook(), last);
    EXPECT_THAT(Starts(head), ElementsAre(1, 3));
    EXPECT_EQ(last->previous(), head);
    sys_error(ApiError::kFailed);
  });
  EXPECT_THAT(Starts(head), ElementsAre(1, 2, 3));
  EXPECT_EQ(last->previous(), middle);
}

TEST(ResultEntities, AnEdgeAndItsCopyEachFreeWhatIsTheirs) {
  const std::size_t entitiesBefore = LiveEntities();
  auto* const occurrence = new TAVIK_OCC(nullptr, new TRANSFORM, nullptr);
  TAVIK_EDGE* const edge = Silhouette(Segment(1)->hook(Segment(2)), occurrence);
  edge->set_silhouette(new EDGE(new VERTEX, new VERTEX, nullptr, {0, 1}));
  auto* const copy = new TAVIK_EDGE(*edge);
  EXPECT_EQ(copy->get_silhouette(), nullptr);

  check_outcome(InApiFrame([&] { edge->lose(); }));
  EXPECT_THAT(Starts(copy->GetSegment()), ElementsAre(2, 1));
  EXPECT_EQ(occurrence->use_count(), 1);

  InApiFrame([&] {
    copy->lose();
    sys_error(ApiError::kFailed);
  });
  EXPECT_EQ(copy->GetVal(5), 6.5);
  EXPECT_FALSE(occurrence->GetTransform()->is_lost());

  check_outcome(InApiFrame([&] { copy->lose(); }));
  EXPECT_EQ(LiveEntities(), entitiesBefore);
}

TEST(ResultEntities, WithoutReferencesAnEdgeIsSavedByItsPoints) {
  BodyBuilder builder;
  CURVE* const line = builder.add_line(builder.add_vertex({1, 2, 3}), builder.add_vertex({4, 5, 6}))->geometry();
  const float points[] = {1, 2, 3, 4, 5, 6};
  auto* const edge = new TAVIK_EDGE(line, builder.body(), nullptr, Segment(0), points, 2, 0, nullptr, nullptr, false);
  const auto& result = *static_cast<TAVIK_EDGE*>(Restored(SavedText({edge}))[0]);
  EXPECT_EQ(result.GetCurveInt(), nullptr);
  EXPECT_EQ(result.GetBody(), nullptr);
  EXPECT_TRUE(same_point(result.GetBox().high(), {4, 5, 6}));
}

TEST(ResultEntities, ACorruptRecordFailsTheRestore) {
  const std::string text = SavedText({Silhouette(Segment(1)), Silhouette(Segment(2))});
  const struct {
    const char* name;
    std::string right;
    std::string wrong;
  } kCases[] = {
      {"negative count", " 2 1 2 3 ", " -2 1 2 3 "},
      {"absurd count", " 2 1 2 3 ", " 700000000 1 2 3 "},
      {"no float", " 6.5 ", " 1e300 "},
      {"a segment as the body", " 6.5 $-1 ", " 6.5 $2 "},
      {"a segment of two edges", " $3 $-1 $-1 ", " $2 $-1 $-1 "},
      {"a link without its way back", " $2 $-1 $-1 ", " $2 $1 $-1 "},
      {"segments in a ring", " 1 1.5 1 5 $-1 $-1", " 1 1.5 1 5 $2 $2"},
      {"no visibility", " 1 1.5 1 5 ", " 1 1.5 1 6 "},
  };
  ENTITY_LIST restored;
  ASSERT_TRUE(api_restore_entity_list(text, restored).ok());
  for (const auto& [name, right, wrong] : kCases) {
    SCOPED_TRACE(name);
    ASSERT_THAT(text, HasSubstr(right));
    const std::string corrupt = std::string(text).replace(text.find(right), right.size(), wrong);
    EXPECT_EQ(api_restore_entity_list(corrupt, restored).error_number(), api_error_number(ApiError::kFileCorrupt));
  }
}

}  // namespace
