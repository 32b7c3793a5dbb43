/*
 * Checks that a body saved as text comes back the same, and that damaged text is refused without
 * leaving entities behind. Bodies come from the gallery or from a hand-built wire body.
 * ExpectRoundTrip compares a second save and coordinates sampled from the geometry, while
 * RestoreError feeds in broken text and hands back the error number. Both compare the number of
 * live entities before and after, so what a restore leaves behind fails the test.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "host/geometry/analytic_curves.h"
#include "host/operations/split_face.h"
#include "host/services/options.h"
#include "host/topology/builder.h"
#include "host/topology/editing.h"
#include "host/topology/queries.h"
#include "tests/support/gallery.h"
#include "tests/support/saved_text.h"

namespace {

/// What the gallery lacks: wires, a reversed edge, an endless line, a left-handed helix, a degenerate curve.
BODY* MakeWireBody() {
  BodyBuilder builder;
  const NOXinterval range(0, 5);
  const auto coil =
      std::make_shared<helix>(NOXposition(), NOXunit_vector(0, 0, 1), NOXvector(2, 0, 0), 1, range, false);
  VERTEX* const bottom = builder.add_vertex(coil->eval_position(0));
  VERTEX* const top = builder.add_vertex(coil->eval_position(5));
  VERTEX* const foot = builder.add_vertex({2, 0, -5});
  // The line starts at bottom, (2, 0, 0), and goes down one unit per parameter, so over the range
  // 0 to 5 it ends at (2, 0, -5), where foot is.
  const auto line = std::make_shared<straight>(bottom->coords(), NOXvector(0, 0, -1));
  // The coil passes bottom at 0 and top at 5. This edge starts at top, against the curve, and so
  // has to be reversed.
  EDGE* const edges[] = {builder.add_edge(top, bottom, coil, range, Sense::kReversed),
                         builder.add_edge(bottom, foot, line, range), builder.add_apex(foot)};
  edges[2]->set_geometry(new DEGENERATE(foot->coords()));
  builder.add_wire(edges);
  return builder.body();
}

/// Samples the geometry itself, since a field that is never saved leaves no trace in the text.
std::vector<double> Samples(ENTITY* body) {
  std::vector<double> samples;
  const auto add = [&](const NOXposition& p) { samples.insert(samples.end(), {p.x(), p.y(), p.z()}); };
  // Two edges on one curve can share a mid point and still differ in range, as 0 to 4 and 1 to 3
  // do, so the end parameter is sampled too.
  for (const EDGE* edge : members_of<EDGE>(body, get_edges)) add(edge->mid_pos()), samples.push_back(edge->end_param());
  for (const FACE* face : members_of<FACE>(body, get_faces)) {
    // On a plane the parameters (0, 0) would give no more than its root point; (0.3, 0.4) depends
    // on the axes as well. The sense is added separately because the equation knows nothing of it.
    add(face->geometry()->equation().eval_position({0.3, 0.4}));
    samples.push_back(sign_of(face->sense()));
  }
  return samples;
}

void ExpectRoundTrip(BODY* body) {
  const std::size_t entitiesBefore = LiveEntities();
  const std::string text = SavedText({body});
  const ENTITY_LIST restored = Restored(text);
  ASSERT_EQ(restored.count(), 1);
  EXPECT_TRUE(SavedText(restored) == text);
  // Compared without a tolerance, so the text must carry enough digits to read back the very same
  // doubles.
  EXPECT_EQ(Samples(restored[0]), Samples(body));
  delete_entity(restored[0]);
  EXPECT_EQ(LiveEntities(), entitiesBefore);
}

/// Answers the error, having checked that a failure changed nothing.
int RestoreError(std::string_view text) {
  const std::size_t entitiesBefore = LiveEntities();
  ENTITY_LIST restored;
  const outcome result = api_restore_entity_list(text, restored);
  // The second half matters after an error. After a success the restored entities are still alive,
  // and the count may differ.
  EXPECT_TRUE(result.ok() || (restored.empty() && LiveEntities() == entitiesBefore));
  return result.error_number();
}

TEST(SaveRestore, GivesTheSameTextAndTheSameGeometry) {
  for (const std::string& name : GalleryParts()) {
    SCOPED_TRACE(name);
    for (const ModelBody& entry : LoadModel(name).bodies) {
      // The first round trip has the transform still attached to the body, the second has it
      // applied to the geometry. The turn gives coordinates without a short decimal form, which
      // puts the digits in the text to the test.
      entry.body->set_transform(new TRANSFORM(rotate_transf(1, {1, 2, 3}) * scale_transf(0.3)));
      ExpectRoundTrip(entry.body);
      check_outcome(api_change_body_trans(entry.body, nullptr));
      ExpectRoundTrip(entry.body);
    }
  }
  ExpectRoundTrip(MakeWireBody());
}

TEST(SaveRestore, SplitBodiesComeBackAndAFailedFrameUndoesTheSplit) {
  const PushedOption annotations("annotations", 1);
  for (const char* name : {"cone", "drilled_ball", "drilled_shaft", "pipe_tee", "pulley", "rounded_box"}) {
    SCOPED_TRACE(name);
    BODY* const body = LoadBody(name);
    const std::string whole = SavedText({body});
    const auto splitRoundFaces = [body] {
      for (FACE* face : members_of<FACE>(body, get_faces)) {
        if (!is_PLANE(face->geometry())) sg_split_analytic_face_at_p(par_axis::kV, 0.3, face);
      }
    };
    // The splits succeed and the error comes after them, so the frame has real changes to take
    // back.
    InApiFrame([&] {
      splitRoundFaces();
      sys_error(ApiError::kFailed);
    });
    EXPECT_TRUE(SavedText({body}) == whole);
    ASSERT_TRUE(InApiFrame(splitRoundFaces).ok());
    // Shows that the split does change the text. Otherwise the comparison after the failed frame
    // would prove nothing.
    EXPECT_TRUE(SavedText({body}) != whole);
    ExpectRoundTrip(body);
  }
}

TEST(SaveRestore, RefusesEveryTruncation) {
  const std::string text = SavedText({LoadBody("cone")});
  // Runs from the empty text to one character short of the whole, so the loss of the last
  // character alone must already count as truncation.
  for (std::size_t length = 0; length < text.size(); ++length) {
    ASSERT_EQ(RestoreError(text.substr(0, length)), api_error_number(ApiError::kFileTruncated)) << length;
  }
}

TEST(SaveRestore, RefusesCorruptRecords) {
  // A row that names no error expects kFileCorrupt.
  const struct {
    const char* fault;
    std::string record;
    ApiError error = ApiError::kFileCorrupt;
  } kCases[] = {
      {"unknown type", "gadget-entity $-1 #", ApiError::kUnknownEntityType},
      {"too few fields", "vertex-entity $-1 $-1 1 2 #"},
      {"not finite", "vertex-entity $-1 $-1 1 2 nan #"},
      {"pointer out of range", "vertex-entity $-1 $1 1 2 3 #"},
      {"pointer to another type", "vertex-entity $-1 $0 1 2 3 #"},
      {"absurd count", "curve-entity $-1 11 1 2000000000 0 #"},
      {"negative count", "curve-entity $-1 11 1 -1 0 #"},
      {"unknown curve", "curve-entity $-1 99 #"},
      {"attribute that owns itself", "attrib-entity $0 $-1 $0 #"},
      {"edge without vertices", "edge-entity $-1 $-1 $-1 $-1 $-1 0 0 1 0 #"},
  };
  // The file holds a single record, number 0. Hence $0 in a record points to the record itself,
  // and $1 is already out of range.
  const auto file = [](const std::string& record) { return "tolm-save 2700 1 1\n" + record + "\nend-of-save\n"; };
  // Surplus fields at the end of a record are accepted. This also shows that the wrapper is valid,
  // so the errors below come from the records.
  EXPECT_EQ(RestoreError(file("vertex-entity $-1 $-1 1 2 3 and more #")), 0);
  for (const auto& [fault, record, error] : kCases) {
    EXPECT_EQ(RestoreError(file(record)), api_error_number(error)) << fault;
  }
}

TEST(SaveRestore, WhateverSurvivesARedirectedPointerIsSafeToUse) {
  const std::string text = SavedText({LoadBody("cone"), MakeWireBody()});
  // Takes one '#' for the end of each record, so the targets below run from -1, which names no
  // entity, to the last record.
  const int records = static_cast<int>(std::ranges::count(text, '#'));
  for (std::size_t at = text.find('$'); at != std::string::npos; at = text.find('$', at + 1)) {
    for (int target = -1; target < records; ++target) {
      std::string changed = text;
      // Replaces what stands between '$' and the next blank: with '$' at 7 and the blank at 10,
      // two characters. The search goes on in the unchanged text, so a trial differs from it in
      // one pointer.
      changed.replace(at + 1, text.find(' ', at) - at - 1, std::to_string(target));
      ENTITY_LIST restored;
      // A refusal is a good answer here. A text that is accepted must give bodies that can be
      // measured and deleted.
      if (!api_restore_entity_list(changed, restored).ok()) continue;
      for (ENTITY* body : restored) {
        EXPECT_TRUE(get_body_box(static_cast<BODY*>(body)).diagonal().is_finite());
        EXPECT_TRUE(api_delete_entity(body).ok());
      }
    }
  }
}

}  // namespace
