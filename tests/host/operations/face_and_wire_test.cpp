// Unhooking a face, wire bodies, the boolean that adds wires to a body, and the named marks that follow edges through
// it.

#include <gtest/gtest.h>

#include <set>

#include "host/entity/named_attrib.h"
#include "host/operations/boolean.h"
#include "host/operations/unhook_face.h"
#include "host/operations/wire_bodies.h"
#include "host/topology/editing.h"
#include "host/topology/geometry_entities.h"
#include "host/topology/queries.h"
#include "tests/support/contract_checker.h"
#include "tests/support/gallery.h"
#include "tests/support/saved_text.h"

namespace {

// Returns the members as a set for quick lookup, at the price of their order. Where the order
// counts, the tests use members_of directly.
template <class Class>
std::set<Class*> Members(ENTITY* entity, void (*get)(ENTITY*, ENTITY_LIST&)) {
  const std::vector<Class*> found = members_of<Class>(entity, get);
  return {found.begin(), found.end()};
}

/// Each loop of the body runs from vertex to vertex, and every vertex names an edge of the body that ends there.
void ExpectConnected(BODY* body) {
  const std::set<EDGE*> edges = Members<EDGE>(body, get_edges);
  for (FACE* face : members_of<FACE>(body, get_faces)) {
    for (LOOP* loop : face->loops()) {
      for (COEDGE* coedge : loop->coedges()) EXPECT_EQ(coedge->end(), coedge->next()->start());
    }
  }
  for (VERTEX* vertex : Members<VERTEX>(body, get_vertices)) {
    // The ASSERT also guards the next line: a vertex that names no edge, or one outside this body,
    // stops the check before the edge is dereferenced. After a face has been taken away, this
    // catches a vertex that still points to an edge of the other body.
    ASSERT_TRUE(edges.contains(vertex->edge()));
    EXPECT_TRUE(vertex->edge()->start() == vertex || vertex->edge()->end() == vertex);
  }
}

TEST(UnhookFace, TakesTheFaceWithTopologyOfItsOwn) {
  for (const char* part : {"box", "cylinder", "flange"}) {
    SCOPED_TRACE(part);
    BODY* const body = LoadBody(part);
    // A placement that is not the identity shows whether the detached body takes it over.
    const NOXtransf placement = rotate_transf(0.4, {1, 1, 0}) * translate_transf({5, 6, 7});
    body->set_transform(new TRANSFORM(placement));
    // Area and counts are taken before the call, because unhooking changes the body in place.
    const double area = SurfaceArea(body);
    const std::size_t faces = members_of<FACE>(body, get_faces).size();
    const std::size_t edges = members_of<EDGE>(body, get_edges).size();
    FACE* const face = members_of<FACE>(body, get_faces).back();
    const double faceArea = FaceArea(face);
    BODY* detached = nullptr;
    ASSERT_TRUE(api_unhook_face(face, detached).ok());
    ASSERT_NE(detached, nullptr);
    // The very same face object has to move; a copy in the new body would fail both this check and
    // the next.
    EXPECT_EQ(get_owning_body(face), detached);
    EXPECT_EQ(members_of<FACE>(detached, get_faces), std::vector<FACE*>{face});
    EXPECT_EQ(members_of<FACE>(body, get_faces).size(), faces - 1);
    // The rest keeps every edge that another face uses; the two bodies share nothing.
    const std::set<EDGE*> restEdges = Members<EDGE>(body, get_edges);
    for (EDGE* edge : members_of<EDGE>(detached, get_edges)) EXPECT_FALSE(restEdges.contains(edge));
    const std::set<VERTEX*> restVertices = Members<VERTEX>(body, get_vertices);
    for (VERTEX* vertex : members_of<VERTEX>(detached, get_vertices)) EXPECT_FALSE(restVertices.contains(vertex));
    // The count may fall where the taken face was the only user of an edge, but it may not rise:
    // duplicates made for shared edges belong to the detached body.
    EXPECT_LE(restEdges.size(), edges);
    EXPECT_NE(face->geometry()->use_count(), 0);
    ExpectConnected(body);
    ExpectConnected(detached);
    // The face now counts in the detached body, so its area is added back to compare with the
    // whole.
    EXPECT_NEAR(SurfaceArea(body) + FaceArea(face), area, 1e-4 * area);
    EXPECT_NEAR(FaceArea(face), faceArea, 1e-6 * faceArea);
    ASSERT_NE(detached->transform(), nullptr);
    // The two transforms are compared by what they do to a few points, not by their stored
    // numbers.
    for (const NOXposition& p : {NOXposition(), NOXposition(1, 2, 3), NOXposition(-4, 0, 9)}) {
      EXPECT_TRUE(same_point(p * detached->transform()->transform(), p * placement, 1e-12));
    }
  }
}

TEST(UnhookFace, RefusesAFaceOutsideAShell) {
  FACE* const face = members_of<FACE>(LoadBody("box"), get_faces)[0];
  BODY* detached = nullptr;
  ASSERT_TRUE(api_unhook_face(face, detached).ok());
  // The first unhooking leaves the face alone in a body of its own. Taking it out of that shell
  // gives a face with no shell at all, which the second call must refuse without setting its
  // result.
  ASSERT_TRUE(InApiFrame([&] { face->shell()->remove_face(face); }).ok());
  BODY* again = nullptr;
  EXPECT_EQ(api_unhook_face(face, again).error_number(), api_error_number(ApiError::kBadTopology));
  EXPECT_EQ(again, nullptr);
}

BODY* WireBody(const NOXposition& a, const NOXposition& b) {
  EDGE* edge = nullptr;
  check_outcome(api_mk_ed_line(a, b, edge));
  // The wire maker takes a list of edges, so the single edge is wrapped in an array.
  EDGE* const one[] = {edge};
  BODY* wire = nullptr;
  check_outcome(api_make_ewire(one, wire));
  return wire;
}

/// The ends of the body's wire edges where they stand in the model.
std::vector<std::pair<NOXposition, NOXposition>> WireEnds(BODY* body) {
  // Edge positions are stored in the body's own space. A body without a transform stands where its
  // numbers say, so the identity is used for it.
  const NOXtransf placement = body->transform() ? body->transform()->transform() : NOXtransf();
  std::vector<std::pair<NOXposition, NOXposition>> ends;
  for (LUMP* lump : body->lumps()) {
    for (SHELL* shell : lump->shells()) {
      for (WIRE* wire : shell->wires()) {
        for (COEDGE* coedge : wire->coedges()) {
          ends.emplace_back(coedge->edge()->start_pos() * placement, coedge->edge()->end_pos() * placement);
          // The vertices alone could be right while the curve was left behind, so the end of the
          // curve is compared with the end of the edge in the same space.
          const curve& line = coedge->edge()->geometry()->equation();
          EXPECT_TRUE(
              same_point(line.eval_position(coedge->edge()->curve_range().end_pt()), coedge->edge()->end_pos()));
        }
      }
    }
  }
  return ends;
}

// The wires are given in model space and the box has a placement, so the boolean must carry them
// into the box's own space. WireEnds applies the box's placement again, which should bring back
// the original ends.
TEST(WireBoolean, AddsWiresWhereTheyStandToTheBlank) {
  BODY* const box = LoadBody("box");
  const NOXtransf placement = rotate_transf(1.1, {0, 1, 2}) * translate_transf({-3, 4, 9});
  box->set_transform(new TRANSFORM(placement));
  const std::size_t faces = members_of<FACE>(box, get_faces).size();
  const std::vector<std::pair<NOXposition, NOXposition>> lines = {
      {{0, 0, 15}, {10, 0, 15}}, {{-50, 3, 1}, {50, 3, 1}}, {{1, 2, 3}, {4, 6, 3}}};
  BODY* const hatch = WireBody(lines[0].first, lines[0].second);
  for (std::size_t i = 1; i < lines.size(); ++i) {
    BODY* const wire = WireBody(lines[i].first, lines[i].second);
    // Counted after the wire is made and before the boolean, so the difference is what the boolean
    // alone removes. The tool's wire, edge and vertices live on in the blank; only the three
    // containers around them go.
    const std::size_t live = LiveEntities();
    // The tool comes first and the blank second, and the blank receives the result: each wire is
    // gathered into the hatch, and the hatch then goes into the box.
    ASSERT_TRUE(api_boolean(wire, hatch, BoolType::kNonRegularUnion).ok());
    EXPECT_EQ(LiveEntities(), live - 3) << "the tool's body, lump and shell are gone";
  }
  const std::size_t live = LiveEntities();
  ASSERT_TRUE(api_boolean(hatch, box, BoolType::kNonRegularUnion).ok());
  EXPECT_EQ(LiveEntities(), live - 3);
  EXPECT_EQ(members_of<FACE>(box, get_faces).size(), faces) << "the wires cross no face";
  const auto ends = WireEnds(box);
  ASSERT_EQ(ends.size(), lines.size());
  // The comparison goes by index, so it also requires that the wires come out in the order in
  // which they were added.
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_TRUE(same_point(ends[i].first, lines[i].first, 1e-9));
    EXPECT_TRUE(same_point(ends[i].second, lines[i].second, 1e-9));
  }
  // A kept tool stays as it was.
  BODY* const kept = WireBody({0, 0, 0}, {1, 1, 1});
  // The saved text serves as a fingerprint of the tool. The box must still gain a fourth wire from
  // it.
  const std::string before = SavedText({kept});
  ASSERT_TRUE(api_boolean(kept, box, BoolType::kNonRegularUnion, BoolKeep::kKeepTool).ok());
  EXPECT_EQ(SavedText({kept}), before);
  EXPECT_EQ(WireEnds(box).size(), lines.size() + 1);
}

TEST(WireBoolean, RefusesWhatItCannotDo) {
  BODY* const box = LoadBody("box");
  BODY* const wire = WireBody({0, 0, 0}, {1, 0, 0});
  // Both bodies are saved together before the refused calls, so that any trace a refusal leaves in
  // either of them shows up in the comparison afterwards.
  const std::string before = SavedText({box, wire});
  const int bad = api_error_number(ApiError::kBadTopology);
  EXPECT_EQ(api_boolean(wire, box, BoolType::kUnion).error_number(), bad) << "a regular boolean";
  EXPECT_EQ(api_boolean(LoadBody("cylinder"), box, BoolType::kNonRegularUnion).error_number(), bad) << "a solid tool";
  EXPECT_EQ(api_boolean(wire, wire, BoolType::kNonRegularUnion).error_number(), bad) << "tool and blank are one";
  EXPECT_EQ(SavedText({box, wire}), before);
  EDGE* edge = nullptr;
  // A line between equal points is a fault of geometry, while an empty list of edges is a fault of
  // topology.
  EXPECT_EQ(api_mk_ed_line({1, 2, 3}, {1, 2, 3}, edge).error_number(), api_error_number(ApiError::kBadGeometry));
  BODY* none = nullptr;
  EXPECT_EQ(api_make_ewire({}, none).error_number(), bad);
}

TEST(NamedAttribute, MarksAnEntityUntilRemoved) {
  BODY* const box = LoadBody("box");
  EDGE* const edge = members_of<EDGE>(box, get_edges)[0];
  EDGE* const other = members_of<EDGE>(box, get_edges)[1];
  check_outcome(InApiFrame([&] {
    add_generic_named_attribute(edge, "MARK", SplitAction::kCopy, MergeAction::kKeepLost, TransformAction::kKeep,
                                CopyAction::kCopy);
    // The name is added a second time without actions. The lookups below must still find the
    // actions from the first call.
    add_generic_named_attribute(edge, "MARK");
    add_generic_named_attribute(other, "GONE_ON_MOVE", SplitAction::kKeep, MergeAction::kKeepOne,
                                TransformAction::kLose);
  }));
  NAMED_ATTRIB* found = nullptr;
  ASSERT_TRUE(api_find_named_attribute(edge, "MARK", found).ok());
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->name(), "MARK");
  EXPECT_EQ(found->split_owner_action(), SplitAction::kCopy);
  // A missing name is not an error: the call succeeds and resets the pointer, which still held the
  // earlier mark. The longer name also shows that a partial match does not count.
  ASSERT_TRUE(api_find_named_attribute(edge, "MARKS", found).ok());
  EXPECT_EQ(found, nullptr);

  // The name and the actions go through a save.
  const ENTITY_LIST restored = Restored(SavedText({box}));
  // Index 0 finds the marked edge again, which relies on the save keeping the order of the edges.
  EDGE* const restoredEdge = members_of<EDGE>(restored[0], get_edges)[0];
  const NAMED_ATTRIB* const saved = find_named_attribute(restoredEdge, "MARK");
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(saved->merge_owner_action(), MergeAction::kKeepLost);
  EXPECT_EQ(saved->copy_owner_action(), CopyAction::kCopy);

  // Moving the body applies each mark's transform action: MARK was added with kKeep and stays, the
  // other with kLose and disappears.
  ASSERT_TRUE(api_change_body_trans(box, new TRANSFORM(translate_transf({1, 0, 0}))).ok());
  EXPECT_NE(find_named_attribute(edge, "MARK"), nullptr);
  EXPECT_EQ(find_named_attribute(other, "GONE_ON_MOVE"), nullptr);
  check_outcome(InApiFrame([&] { remove_generic_named_attribute(edge, "MARK"); }));
  EXPECT_EQ(find_named_attribute(edge, "MARK"), nullptr);
}

}  // namespace
