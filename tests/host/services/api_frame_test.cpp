/*
 * Checks that work done in an API frame either stands or is undone as a whole. RandomEditor
 * compares the saved text of a body around many nested frames. The other tests cover faults that
 * must pass through nested frames, the algorithm version, the warnings, and a kernel stopped while
 * a frame is open.
 */
#include "host/services/api_frame.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "host/entity/attrib.h"
#include "host/services/components.h"
#include "host/services/options.h"
#include "host/topology/editing.h"
#include "host/topology/queries.h"
#include "tests/support/gallery.h"
#include "tests/support/saved_text.h"

namespace {

// Raised both as an error and as a warning. It must not be 0, which is the answer of a frame that
// succeeds.
constexpr int kSomeError = 77;

/// Makes, changes and loses entities of one body at random, in frames nested at random of which half fail.
class RandomEditor {
 public:
  explicit RandomEditor(BODY* body) : body_(body) {}

  // Each level compares texts of its own, because a failing outer frame must also undo the inner
  // frames that succeeded. The recursion ends at depth 0, so a call with 3 has at most four frames
  // open at once.
  void EditInFrame(int depth) {
    const std::string before = SavedText({body_});
    std::string after;
    const bool fails = random_() % 2 == 0;
    const outcome result = InApiFrame([&] {
      for (int step = 0; step < 4; ++step) depth > 0 && random_() % 2 == 0 ? EditInFrame(depth - 1) : Edit();
      // Taken while the frame is still open, so the comparison after a success shows that closing
      // the frame changes nothing.
      after = SavedText({body_});
      if (fails) sys_error(kSomeError);
    });
    ASSERT_EQ(result.error_number(), fails ? kSomeError : 0);
    ASSERT_EQ(SavedText({body_}), fails ? before : after);
  }

 private:
  void Edit() {
    const std::vector<FACE*> faces = members_of<FACE>(body_, get_faces);
    FACE* const face = faces[random_() % faces.size()];
    switch (random_() % 5) {
      case 0:
        // The pointer need not be kept: the next case finds the attribute again through the face.
        return void(new ATTRIB(face));
      case 1:
        return face->attrib() ? face->attrib()->lose() : face->set_sense(!face->sense());
      case 2:
        return body_->set_transform(new TRANSFORM(reflect_transf({1, 2, 3})));
      case 3:
        return check_outcome(api_change_body_trans(body_, nullptr));
      default:
        // The last face stays, since the modulo above needs a list that is not empty.
        if (faces.size() > 1) check_outcome(api_remove_face(face));
    }
  }

  BODY* body_;
  // A fixed seed repeats the same edits in each run, so a failure can be reproduced.
  std::mt19937 random_{5};
};

TEST(ApiFrame, AFailureUndoesExactlyItsOwnFrameAndNothingPilesUp) {
  const std::size_t entitiesBefore = LiveEntities();
  BODY* const body = LoadBody("bracket");
  RandomEditor editor(body);
  // A failed ASSERT returns from its own function alone; this wrapper is what ends the rounds.
  for (int round = 0; round < 30; ++round) ASSERT_NO_FATAL_FAILURE(editor.EditInFrame(3));
  delete_entity(body);
  EXPECT_EQ(LiveEntities(), entitiesBefore);
}

TEST(ApiFrame, InterruptionAndLackOfMemoryPassNestedFramesAndFailTheCall) {
  const auto interruptInErrorFrame = [] { TrapErrors(tolm_request_interrupt); };
  const std::pair<std::function<void()>, ApiError> kFaults[] = {
      {tolm_request_interrupt, ApiError::kInterrupted},
      {interruptInErrorFrame, ApiError::kInterrupted},
      {[] { throw std::bad_alloc(); }, ApiError::kOutOfMemory},
  };
  BODY* const body = LoadBody("box");
  const std::string before = SavedText({body});
  for (const auto& [fault, error] : kFaults) {
    ENTITY_LIST results;
    // Creates one entity and deletes another before the fault, so the failure has to undo both.
    const outcome result = AppendInApiFrame(nullptr, results, [&, &fault = fault](ENTITY_LIST& made) {
      made.add(new VERTEX);
      delete_entity(body);
      // An ordinary error would end here as an outcome. These faults must pass on to the outer
      // frame, so the next line is reached just when that goes wrong.
      InApiFrame(fault);
      ADD_FAILURE() << "The nested frame swallowed the fault";
    });
    EXPECT_EQ(result.error_number(), api_error_number(error));
    EXPECT_TRUE(results.empty());
    EXPECT_EQ(SavedText({body}), before);
    EXPECT_EQ(error_frame_depth(), 0);
  }
}

TEST(ApiFrame, VersionHoldsForTheCallAndWarningsOutliveIt) {
  const TolmOptions old(TolmVersion{24, 0, 2});
  InApiFrame(&old, [&] {
    sys_warning(kSomeError);
    // Passes no options and so must see the version of the frame around it.
    InApiFrame([&] { EXPECT_EQ(get_algorithmic_version(), old.version()); });
    sys_error(kSomeError);
  });
  EXPECT_GT(get_algorithmic_version(), (TolmVersion{26, 0, 0}));
  // The warning has outlived the nested call and the error. The next outermost call, though empty,
  // clears it.
  EXPECT_EQ(get_warnings().size(), 1u);
  InApiFrame([] {});
  EXPECT_TRUE(get_warnings().empty());
}

TEST(ApiFrame, StoppingTheKernelFreesEverythingOnceTheFrameCloses) {
  initialize_kernel();
  BODY* const body = LoadBody("box");
  InApiFrame([&] {
    // The body is still changed after this, so the kernel may not free anything until the frame
    // closes.
    terminate_kernel();
    body->set_transform(new TRANSFORM);
  });
  EXPECT_EQ(LiveEntities(), 0u);
}

}  // namespace
