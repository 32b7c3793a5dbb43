/*
 * Builds segments, result edges and occurrences by hand and checks how they are linked, shared,
 * rolled back and saved. Segments form a chain linked both ways that hangs on a result edge, and
 * several edges may share one counted occurrence. Raising an error inside InApiFrame makes the
 * frame undo its changes, which is how the tests look at the state after a rollback. The saving
 * tests compare literal records, where $n points to record n and $-1 is null, so a change to the
 * fields of a record has to be followed in those strings.
 */
#include <gmock/gmock.h>

#include <cctype>
#include <sstream>

#include "PublicInterfaces/attrib_tavik_vw.h"
#include "PublicInterfaces/tavik_edge.h"
#include "host/save/save_restore.h"
#include "host/services/api_frame.h"
#include "host/topology/builder.h"
#include "tests/support/saved_text.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Pair;
using testing::UnorderedElementsAreArray;

// Covers half a unit from the start. In the records below, its state and visibility are saved as 1
// and 5.
TAVIK_SEGMENT* Segment(double start) {
  return new TAVIK_SEGMENT({start, start + 0.5}, TavikSegSta::kEdge, TavikSegVis::kHiddenSmooth);
}

// Walks forward only, so it must be given the head to see the whole chain; null gives an empty
// list.
std::vector<double> Starts(const TAVIK_SEGMENT* segment) {
  std::vector<double> starts;
  for (; segment; segment = segment->next()) starts.push_back(segment->start_pt());
  return starts;
}

// The six floats are two points. The array is local, so the edge has to take its own copy, and
// later tests find the last value, 6.5, in the edge and in its record.
TAVIK_EDGE* Silhouette(TAVIK_SEGMENT* segments, TAVIK_OCC* occurrence = nullptr) {
  const float points[] = {1, 2, 3, 4, 5, 6.5};
  return new TAVIK_EDGE(nullptr, nullptr, nullptr, segments, points, 2, 0, nullptr, occurrence);
}

TEST(ResultEntities, ChainsAreHookedUnhookedAndRolledBack) {
  TAVIK_SEGMENT* const last = Segment(3);
  TAVIK_SEGMENT* const head = Segment(1)->hook(last);
  // Hooking puts a segment directly in front of its argument, between that and whatever stood
  // there before, so 2 lands between 1 and 3.
  TAVIK_SEGMENT* const middle = Segment(2)->hook(last);
  EXPECT_THAT(Starts(head), ElementsAre(1, 2, 3));

  InApiFrame([&] {
    EXPECT_EQ(middle->unhook(), last);
    EXPECT_THAT(Starts(head), ElementsAre(1, 3));
    EXPECT_EQ(last->previous(), head);
    // The error fails the frame, and both neighbours of the unhooked segment must get their old
    // links back.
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
  // The silhouette stays with the original. If the copy shared the pointer, both edges would free
  // the same kernel edge.
  EXPECT_EQ(copy->get_silhouette(), nullptr);

  check_outcome(InApiFrame([&] { edge->lose(); }));
  // The copy has segments of its own, which survive the loss of the original's; its chain runs in
  // the opposite order.
  EXPECT_THAT(Starts(copy->GetSegment()), ElementsAre(2, 1));
  // The occurrence was shared by two edges, and losing one takes the count from 2 to 1.
  EXPECT_EQ(occurrence->use_count(), 1);

  InApiFrame([&] {
    copy->lose();
    // Losing the last user frees the occurrence and its transform, so the rollback has to bring
    // back both along with the points.
    sys_error(ApiError::kFailed);
  });
  EXPECT_EQ(copy->GetVal(5), 6.5);
  EXPECT_FALSE(occurrence->GetTransform()->is_lost());

  check_outcome(InApiFrame([&] { copy->lose(); }));
  // Nothing may be left over: segments, silhouette, vertices, transform and occurrence all have to
  // go with their users.
  EXPECT_EQ(LiveEntities(), entitiesBefore);
}

std::pair<double, double> Bounds(const TAVIK_EDGE& edge) {
  // Starts from -1, so a call that left its arguments untouched would not pass for bounds of 0.
  std::pair<double, double> bounds(-1, -1);
  EXPECT_EQ(edge.GetParam(bounds.first, bounds.second), 1);
  return bounds;
}

TEST(ResultEntities, BoundsAreZeroUntilSetAndStayOutOfFiles) {
  TAVIK_EDGE* const edge = Silhouette(Segment(1));
  EXPECT_THAT(Bounds(*edge), Pair(0, 0));
  edge->SetBounds(0.25, 0.75);
  EXPECT_THAT(Bounds(*new TAVIK_EDGE(*edge)), Pair(0.25, 0.75));
  EXPECT_THAT(Bounds(*static_cast<TAVIK_EDGE*>(Restored(SavedText({edge}))[0])), Pair(0, 0));
}

/// `line` with the number of each pointer to a record left out: "$12" becomes "$", while null stays "$-1".
std::string WithoutRecordNumbers(const std::string& line) {
  std::string kept;
  for (std::size_t i = 0; i < line.size(); ++i) {
    kept += line[i];
    // The minus sign is no digit, so after the dollar of $-1 nothing is skipped.
    if (line[i] != '$') continue;
    while (i + 1 < line.size() && std::isdigit(static_cast<unsigned char>(line[i + 1]))) ++i;
  }
  return kept;
}

/// The records of the library's own entities, with each pointer to a record written "$" and null as "$-1".
std::vector<std::string> OwnRecords(const std::string& text) {
  std::vector<std::string> records;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with("tavik")) records.push_back(WithoutRecordNumbers(line));
  }
  return records;
}

TEST(ResultEntities, AreSavedFieldByFieldAsEachVersionHasThem) {
  BodyBuilder builder;
  EDGE* const line = builder.add_line(builder.add_vertex({1, 2, 3}), builder.add_vertex({4, 5, 6}));
  const float points[] = {1, 2, 3, 4, 5, 6.5};
  auto* const onEdge = new TAVIK_EDGE(line->geometry(), builder.body(), nullptr, Segment(0.25), points, 2, 0, line);
  new ATTRIB_TAVIK_VW(builder.body(), new TAVIK_CAMERA({1, 2, 3}, {4, 5, 6}, 1), onEdge, 7);
  TAVIK_EDGE* const placed =
      Silhouette(Segment(1), new TAVIK_OCC(builder.body(), new TRANSFORM(translate_transf({7, 8, 9})), nullptr));

  // Attribute, camera, result edge (curve, point count, body, edge, face, segments, next, previous, occurrence) and
  // segment (start, end, state, visibility, previous, next); a placed result and its occurrence only from 1700.
  const std::string view = "tavik_vw-tavik-attrib-entity $-1 $-1 $ $ $ 7 #";
  const std::string camera = "tavik_camera-tavik-entity $-1 1 2 3 4 5 6 1 #";
  const std::string segment = "tavik_segment-tavik-entity $-1 0.25 0.75 1 5 $-1 $-1 #";
  // A result that refers to the model writes 0 as its point count and no points. Compared with
  // 1400, version 1600 adds the reference to the edge after the body, and 1700 adds the occurrence
  // at the end. The placed result has no curve, so it writes its count of 2 and the six floats; in
  // older versions it is missing together with its segment.
  const struct {
    int version;
    std::vector<std::string> records;
  } kCases[] = {
      {1400, {view, camera, segment, "tavik_edge-tavik-entity $-1 $ 0 $ $-1 $ $-1 $-1 #"}},
      {1600, {view, camera, segment, "tavik_edge-tavik-entity $-1 $ 0 $ $ $-1 $ $-1 $-1 #"}},
      {1700,
       {view, camera, segment, "tavik_edge-tavik-entity $-1 $ 0 $ $ $-1 $ $-1 $-1 $-1 #",
        "tavik_edge-tavik-entity $-1 $-1 2 1 2 3 4 5 6.5 $-1 $-1 $-1 $ $-1 $-1 $ #",
        "tavik_segment-tavik-entity $-1 1 1.5 1 5 $-1 $-1 #", "tavik_occ-tavik-entity $-1 $ $ 1 #"}},
  };
  for (const auto& [version, records] : kCases) {
    SCOPED_TRACE(version);
    set_save_version_number(version);
    const std::string text = SavedText({builder.body(), placed});
    // The version is a global setting, so it is put back before a check can fail and leave later
    // saves in an old format.
    set_save_version_number(kCurrentSaveVersion);
    EXPECT_THAT(OwnRecords(text), UnorderedElementsAreArray(records));
  }
}

TEST(ResultEntities, WithoutReferencesAnEdgeIsSavedByItsPoints) {
  BodyBuilder builder;
  CURVE* const line = builder.add_line(builder.add_vertex({1, 2, 3}), builder.add_vertex({4, 5, 6}))->geometry();
  const float points[] = {1, 2, 3, 4, 5, 6};
  // The final false keeps the references to the curve and body out of the record, so the box has
  // to come from the two points alone.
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
  // The unaltered text must restore, so each failure below comes from the one change made to it.
  ASSERT_TRUE(api_restore_entity_list(text, restored).ok());
  for (const auto& [name, right, wrong] : kCases) {
    SCOPED_TRACE(name);
    // Without a match, find would return npos and replace would throw.
    ASSERT_THAT(text, HasSubstr(right));
    const std::string corrupt = std::string(text).replace(text.find(right), right.size(), wrong);
    EXPECT_EQ(api_restore_entity_list(corrupt, restored).error_number(), api_error_number(ApiError::kFileCorrupt));
  }
}

}  // namespace
