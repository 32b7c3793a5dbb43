/*
 * Tests what entities and their attributes do through their life: identity, methods, debug output,
 * splitting, transforms, saving, annotations and copying. TEST_LABEL, an attribute with a number
 * and a reference to a vertex, is the probe: it is hung on an owner, something is done to the
 * owner, and LabelsOf reads back which labels are left and in what order. SplitOff and PiecesOf do
 * the same for chains of splits. Several tests also compare saved text or the count of live
 * entities before and after. The save version is shared state, so the test that lowers it puts it
 * back.
 */
#include <gmock/gmock.h>

#include "host/entity/annotation.h"
#include "host/entity/copy.h"
#include "host/entity/debug.h"
#include "host/entity/entity_fields.h"
#include "host/services/options.h"
#include "host/topology/editing.h"
#include "host/topology/queries.h"
#include "tests/support/gallery.h"
#include "tests/support/saved_text.h"

using testing::ElementsAre;

/// An attribute as a library would define it.
class TEST_LABEL : public ATTRIB {
  TOLM_ENTITY_PROTOCOL(TEST_LABEL, ATTRIB)

 public:
  static constexpr int kVersionWithSubject = 1500;

  explicit TEST_LABEL(ENTITY* owner = nullptr, int number = 0, VERTEX* subject = nullptr)
      : ATTRIB(owner), number(number), subject(subject) {}

  // A negative number marks a label that is to be left out of a save.
  bool savable() const override { return number >= 0; }
  // The label removes itself while its owner is telling its attributes of the transform, so the
  // walk over them must survive the loss of the one it is visiting.
  void trans_owner(const NOXtransf&) override { lose(); }
  void replace_owner_geometry(ENTITY* geometry) override { heardGeometry = geometry; }

  void visit_fields(EntityFields& fields) override {
    // The base class visits its fields first, and the order here is the order in the saved text.
    // Changing it would make older texts unreadable.
    ATTRIB::visit_fields(fields);
    fields.integer(number);
    // A text older than this version holds no subject. The reference is then skipped in writing
    // and reading alike, and the field keeps the null it got from the constructor.
    if (fields.version() >= kVersionWithSubject) fields.reference(subject);
  }

  int number;
  VERTEX* subject;
  const ENTITY* heardGeometry = nullptr;  ///< Not saved.
};
TOLM_DECLARE_ENTITY(TEST_LABEL);
TOLM_DEFINE_ENTITY(TEST_LABEL, ATTRIB, "test_label");

namespace {

// Gives the numbers in the order of the owner's attribute list, which the tests rely on to be the
// order of adding.
std::vector<int> LabelsOf(const ENTITY* owner) {
  std::vector<int> numbers;
  for (auto* label = find_attrib<TEST_LABEL>(owner); label; label = find_next_attrib(label)) {
    numbers.push_back(label->number);
  }
  return numbers;
}

ENTITY* SplitOff(ENTITY* from) {
  ENTITY* const piece = new VERTEX;
  split_attrib(from, piece);
  return piece;
}

std::vector<ENTITY*> PiecesOf(ENTITY* entity) {
  ENTITY_LIST pieces;
  get_split_pieces(entity, pieces);
  return {pieces.begin(), pieces.end()};
}

TEST(Entity, IdentityGoesByLevel) {
  const ENTITY* const label = new TEST_LABEL;
  // Zero asks for the entity's own class. Positive levels count down from the base, so 1 is ATTRIB
  // and 2 is TEST_LABEL; negative ones count up from the own class, so -1 is ATTRIB. A level
  // beyond either end gives -1.
  const std::pair<int, int> kTypeAtLevel[] = {{0, TEST_LABEL_TYPE}, {1, ATTRIB_TYPE}, {2, TEST_LABEL_TYPE}, {3, -1},
                                              {-1, ATTRIB_TYPE},    {-3, -1}};
  for (const auto& [level, type] : kTypeAtLevel) EXPECT_EQ(label->identity(level), type) << level;
  EXPECT_TRUE(is_ATTRIB(label));
  EXPECT_FALSE(is_ATTRIB_SYS(label) || is_TEST_LABEL(nullptr));
}

TEST(Entity, IdsAreDistinctAndSurviveAFailedFrame) {
  auto* const vertex = new VERTEX;
  int id = 0;
  InApiFrame([&] {
    vertex->set_coords({1, 2, 3});
    api_get_entity_id(vertex, id);
    // The error makes the frame fail after the id was handed out. The caller may have stored that
    // id, so the vertex must still answer to it.
    sys_error(ApiError::kFailed);
  });
  EXPECT_GT(id, 0);
  EXPECT_EQ(vertex->id(), id);
  EXPECT_NE(vertex->copy_data()->id(), id);
}

TEST(Entity, AMethodIsInheritedUnlessOverriddenAndChecksItsArguments) {
  struct Arguments : METHOD_ARGS {
    std::string_view type_name() const override { return "none"; }
  };
  constexpr METHOD_ID kMethod{"test_method", "none"};
  // Its second name differs from what Arguments::type_name() returns. The call must therefore
  // answer false without running the function, which would have said true.
  constexpr METHOD_ID kMismatched{"test_method", "other"};
  const MethodFunction agree = [](ENTITY&, const METHOD_ARGS&) { return true; };
  ATTRIB::add_method(kMethod, agree);
  ATTRIB::add_method(kMismatched, agree);
  TEST_LABEL::add_method(kMethod, [](ENTITY&, const METHOD_ARGS&) { return false; });
  // ATTRIB_SYS has no method of its own here and takes the one of ATTRIB. TEST_LABEL's own method
  // hides that one, and VERTEX does not derive from ATTRIB, so nothing is found for it.
  EXPECT_TRUE((new ATTRIB_SYS)->call_method(kMethod, Arguments()));
  EXPECT_FALSE((new ATTRIB_SYS)->call_method(kMismatched, Arguments()));
  EXPECT_FALSE((new TEST_LABEL)->call_method(kMethod, Arguments()));
  EXPECT_FALSE((new VERTEX)->call_method(kMethod, Arguments()));
}

TEST(Entity, DebugListsNumberEntitiesInTheOrderOfTheirEntry) {
  const ENTITY* const first = new VERTEX;
  const ENTITY* const second = new VERTEX;
  // With false the call only looks, and answers -1 for an entity not yet listed. With true it
  // enters the entity, or finds its old number if it is there already.
  EXPECT_EQ(debug_lookup("test", first, false), -1);
  EXPECT_EQ(debug_lookup("test", first, true), 0);
  EXPECT_EQ(debug_lookup("test", second, false), -1);
  EXPECT_EQ(debug_lookup("test", second, true), 1);
  EXPECT_EQ(debug_lookup("test", first, true), 0);
  EXPECT_EQ(debug_lookup("another test", first, false), -1);
}

TEST(Entity, DebugLinesShowTheFieldsOfEachClass) {
  auto* const subject = new VERTEX({7, 0, 0});
  const auto* const label = new TEST_LABEL(new VERTEX, 3, subject);
  char* text = nullptr;
  std::size_t size = 0;
  std::FILE* const file = open_memstream(&text, &size);
  label->debug_ent(file);
  subject->debug_ent(nullptr);
  // The stream sets text and size for good only when it is closed, so this must come before they
  // are read. The buffer then belongs to the caller, who frees it.
  std::fclose(file);
  const std::string lines(text, size);
  std::free(text);
  EXPECT_THAT(lines, testing::HasSubstr("test_label " + std::to_string(label->id())));
  EXPECT_THAT(lines, testing::HasSubstr("vertex " + std::to_string(label->owner()->id())));
}

TEST(Entity, AMadeCopyHasEveryFieldAndIsNoPartOfTheModel) {
  auto* const subject = new VERTEX;
  const auto* const label = new TEST_LABEL(new VERTEX, 3, subject);
  const std::size_t entitiesBefore = LiveEntities();
  const std::unique_ptr<ENTITY> copy = label->make_copy();
  const auto& copied = static_cast<const TEST_LABEL&>(*copy);
  EXPECT_EQ(copied.number, 3);
  EXPECT_EQ(copied.subject, subject);
  EXPECT_EQ(copied.owner(), label->owner());
  // The copy is held by its unique_ptr and must not be counted among the live entities.
  EXPECT_EQ(LiveEntities(), entitiesBefore);
}

TEST(Attributes, FollowTheirSplitAction) {
  ENTITY* const owner = new VERTEX;
  // Each label is numbered by its action, so the lists below tell which action did what. The lost
  // one is on neither side, the copied one (2) is on both, and the kept one (1) stays with the
  // owner alone.
  for (const SplitAction action : {SplitAction::kLose, SplitAction::kCopy, SplitAction::kKeep}) {
    (new TEST_LABEL(owner, static_cast<int>(action)))->set_split_owner_action(action);
  }
  ENTITY* const piece = SplitOff(owner);
  EXPECT_THAT(LabelsOf(owner), ElementsAre(2, 1));
  EXPECT_THAT(LabelsOf(piece), ElementsAre(2));
  EXPECT_THAT(LabelsOf(SplitOff(piece)), ElementsAre(2));
  // The annotations option is not set in this test, so a split must leave no record of itself.
  EXPECT_EQ(find_annotation(piece, is_SPLIT_ANNOTATION), nullptr);
}

TEST(Attributes, HearOfATransform) {
  BODY* const body = LoadBody("box");
  FACE* const face = body->lump()->shell()->face();
  new TEST_LABEL(face, 1);
  // Two labels, so that the first one losing itself must not keep the second from hearing.
  new TEST_LABEL(face, 2);
  body->set_transform(new TRANSFORM(scale_transf(2)));
  ASSERT_TRUE(api_change_body_trans(body, nullptr).ok());
  EXPECT_EQ(face->attrib(), nullptr);
}

TEST(Attributes, HearOfNewGeometry) {
  BODY* const body = LoadBody("box");
  FACE* const face = body->lump()->shell()->face();
  EDGE* const edge = face->loop()->start()->edge();
  auto* const faceLabel = new TEST_LABEL(face);
  auto* const edgeLabel = new TEST_LABEL(edge);
  auto* const surface = new SURFACE(face->geometry()->equation().transformed(translate_transf({0, 0, 1})));
  auto* const curve = new CURVE(edge->geometry()->equation().transformed(translate_transf({0, 0, 1})));
  face->set_geometry(surface);
  edge->set_geometry(curve);
  EXPECT_EQ(faceLabel->heardGeometry, surface);
  EXPECT_EQ(edgeLabel->heardGeometry, curve);
}

TEST(Attributes, AreSavedByVersionAndOnlyWhenSavable) {
  EXPECT_GE(get_save_version_number(), 1700);
  ENTITY* const owner = new VERTEX;
  // The negative numbers stand between the savable ones, so leaving a label out must not break the
  // chain from 1 to 2.
  for (const int number : {-1, 1, -2, 2}) new TEST_LABEL(owner, number, new VERTEX({7, 0, 0}));
  const ENTITY* const current = Restored(SavedText({owner}))[0];
  EXPECT_THAT(LabelsOf(current), ElementsAre(1, 2));
  EXPECT_EQ(find_attrib<TEST_LABEL>(current)->subject->coords().x(), 7);

  set_save_version_number(TEST_LABEL::kVersionWithSubject - 1);
  const std::string oldText = SavedText({owner});
  // The save version is global. It is set back before restoring, so the reader has to take the
  // version from the text itself.
  set_save_version_number(kCurrentSaveVersion);
  EXPECT_EQ(find_attrib<TEST_LABEL>(Restored(oldText)[0])->subject, nullptr);
  EXPECT_EQ(get_restore_version_number(), kCurrentSaveVersion);
}

TEST(Annotations, LeadToTheOriginalAndToThePieces) {
  const PushedOption annotations("annotations", 1);
  ENTITY* const original = new VERTEX;
  ENTITY* const first = SplitOff(original);
  ENTITY* const second = SplitOff(original);
  ENTITY* const ofFirst = SplitOff(first);
  ENTITY* const ofSecond = SplitOff(second);
  // Each entity is followed by its own pieces, the latest split first: second was split off after
  // first, so it comes earlier, with ofSecond right behind it.
  EXPECT_THAT(PiecesOf(original), ElementsAre(original, second, ofSecond, first, ofFirst));
  EXPECT_THAT(PiecesOf(second), ElementsAre(second, ofSecond));
  // Saving the original alone must bring along the four pieces that only annotations connect to
  // it.
  EXPECT_EQ(PiecesOf(Restored(SavedText({original}))[0]).size(), 5u);

  // A lost link in the middle must not cut ofFirst off from the original.
  first->lose();
  EXPECT_THAT(PiecesOf(second), ElementsAre(second, ofSecond));
  EXPECT_EQ(get_original_old_entity_from_splits(ofFirst), original);
}

TEST(Copy, IsEqualAndIndependent) {
  const std::size_t entitiesBefore = LiveEntities();
  BODY* const body = LoadBody("flange");
  body->set_transform(new TRANSFORM(scale_transf(2)));
  // The subject lies inside the copied body, so the copy's label has to refer to the copy's own
  // vertex for the texts to agree.
  new TEST_LABEL(body, 1, members_of<VERTEX>(body, get_vertices).back());
  const std::string text = SavedText({body});
  ENTITY* copy = nullptr;
  ASSERT_TRUE(api_copy_entity(body, copy).ok());
  // The original goes before the copy is saved, so a copy that still leaned on any part of it
  // would show here.
  ASSERT_TRUE(api_delete_entity(body).ok());
  EXPECT_EQ(SavedText({copy}), text);
  ASSERT_TRUE(api_delete_entity(copy).ok());
  EXPECT_EQ(LiveEntities(), entitiesBefore);
}

TEST(Copy, CanLeaveReferencesBehind) {
  ENTITY* const owner = new VERTEX;
  new TEST_LABEL(owner, 1, new VERTEX);
  ENTITY_LIST copies;
  ASSERT_TRUE(api_copy_entity_list({owner}, copies, ScanType::kWithoutReferences).ok());
  EXPECT_EQ(find_attrib<TEST_LABEL>(copies[0])->subject, nullptr);
}

}  // namespace
