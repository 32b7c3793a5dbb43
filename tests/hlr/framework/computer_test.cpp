/*
 * Drives a computer through a fixture that is itself the computer, with a motor that draws nothing
 * but reports what it was given. `Add` registers a body and returns its id, `Compute` builds
 * entities through `AddEntity` and runs the motor, and the motor's edges land in the result
 * browser, where `ComputeIds` reads their ids back. The tests thus see which bodies reach the
 * motor. Bodies are told apart by address, so two plain integers serve as bolt and nut.
 */
#include "hlr/framework/compute/computer.h"

#include <map>
#include <set>
#include <vector>

#include "hlr/framework/temporary/temporary_factory.h"
#include "tests/hlr/framework/fakes.h"
#include "tests/support/geometry_checks.h"

namespace {

/// Reports one temporary edge for each entity.
struct RecordingMotor : NOXMABHLRInternalMotor {
  void SetResultBrowser(NOXMABHLRResultBrowserBase* newBrowser) override { browser = newBrowser; }
  int Run() override {
    for (const NOXMABHLREntity& entity : *GetView().entities) {
      // Made by the entity's own factory, so that the edge carries the id of that entity and
      // `ComputeIds` can tell where it came from.
      browser->AddResultEdge(entity.GetTemporaryFactory().CreateEdge(nullptr, nullptr, {}, {}));
    }
    // Raises after the edges are reported, so a run that fails here has already filled the
    // browser.
    Require(!raises);
    return 0;
  }

  NOXMABHLRResultBrowserBase* browser = nullptr;
  bool raises = false;
};

// Raises from its constructor, when the base has already been given the container. A build thus
// breaks off with an entity half made.
struct FailingEntity : NOXMABHLREntityEmpty {
  explicit FailingEntity(NOXMABHLRContainerEntity& container) : NOXMABHLREntityEmpty(0, &container, nullptr) {
    NOXMABVYXRaiseInternalError();
  }
};

/// Looks down the z axis from above.
class Computer : public testing::Test, public NOXMABHLRComputerBase {
 protected:
  Computer() { SetViewDirection({0, 0, -100}); }

  void AddEntity(void* body, int id, const NOXMABHLRTransformation* placement) override {
    // Ids start at 1, so a `failingId_` of 0 fails for no body. The constructor does not return,
    // so nothing is left to delete and the count below is not raised.
    if (id == failingId_) new FailingEntity(GetEntityContainer());
    NOXMABHLRBuilderEntity().CreateEntity(body, id, GetEntityContainer(), placement);
    ++entitiesMade_;
  }
  void CreateMotor() override {
    // `SetMotor` takes ownership, so the plain pointer is noted before the move. It is good as
    // long as the computer keeps this motor.
    auto motor = std::make_unique<RecordingMotor>();
    motor_ = motor.get();
    SetMotor(std::move(motor));
  }

  int Add(int& body, const NOXMABMathVector& shift, const NOXMABMath3x3Matrix& turn = {}) {
    const NOXMABMathTransformation placement(turn, shift);
    return AddBodyWithPlacement(&body, &placement);
  }

  // Needs a result of at least one edge, since the loop reads the current edge before it asks for
  // the next; a test of an empty scene calls `Compute` itself. A multiset keeps repeats, so an
  // edge reported twice would show.
  std::multiset<int> ComputeIds() {
    Compute();
    std::multiset<int> ids;
    GetResultBrowser()->SelectAll();
    do {
      ids.insert(GetResultBrowser()->GetCurrentEdge()->GetEntityId());
    } while (GetResultBrowser()->GoToNextEdge());
    return ids;
  }

  int bolt_ = 0;
  int nut_ = 0;
  int failingId_ = 0;
  int entitiesMade_ = 0;
  RecordingMotor* motor_ = nullptr;
};

// The bolts at z 10, 30 and 20 get ids 1, 2 and 3, the nut gets 4. From above, the bolt at 30
// hides the others, while the nut is another body and stays.
TEST_F(Computer, DrawsOnlyTheFrontOfAStackUnderItsOwnId) {
  for (const double z : {10, 30, 20}) Add(bolt_, {0, 0, z});
  Add(nut_, {0, 0, 5});
  EXPECT_EQ(ComputeIds(), (std::multiset{2, 4}));
  EXPECT_EQ(ComputeIds(), (std::multiset{2, 4}));
  ASSERT_EQ(GetBodyCount(), 2);
  for (int index = 0, id = 0; index < 2; ++index) {
    const void* body = GetBody(index, &id);
    EXPECT_EQ(body, id == 2 ? &bolt_ : &nut_);
    EXPECT_EQ(GetEntityContainer().GetAt(index)->GetPlacement().back(), id == 2 ? 30 : 5);
  }

  // From below, the bolt at 10 is in front, so id 1 replaces 2. In perspective nothing is left
  // out, as bodies shifted along one direction no longer cover each other.
  SetViewDirection({0, 0, 100});
  EXPECT_EQ(ComputeIds(), (std::multiset{1, 4}));
  SetViewParameters({0, 0, 100}, {}, ProjectionKind::kPerspective);
  EXPECT_EQ(ComputeIds(), (std::multiset{1, 2, 3, 4}));

  RemoveAllBodies();
  // Removing the bodies does not start the ids again: the next after 4 is 5.
  EXPECT_EQ(AddBody(&nut_), 5);
  EXPECT_EQ(ComputeIds(), (std::multiset{5}));
}

TEST_F(Computer, FindsEveryStackInAnObliqueView) {
  RandomGeometry random;
  const NOXMABMathDirection view(1, -2, 0.7);
  SetViewDirection(view);
  std::multiset<int> fronts;
  for (int stack = 0; stack < 300; ++stack) {
    // Stacks that differ only in their body, their turn, or by a hair in their position.
    const int row = stack / 12;
    // Twelve stacks share a row: two positions, three turns and two bodies. Stack 17 is in row 1
    // with a y of 1e-8, turn 2 and the bolt.
    const NOXMABMathVector base(row * 7.3, stack % 2 * 1e-8, 0);
    const NOXMABMath3x3Matrix turn = RotationMatrix({1, 2, 3}, stack / 2 % 3);
    std::map<double, int> idByDistance;
    for (int k = 0; k < 4; ++k) {
      const double distance = random.Number(-50, 50);
      idByDistance[distance] = Add(stack / 6 % 2 == 0 ? bolt_ : nut_, base + distance * view, turn);
    }
    // The map is sorted by distance along the view, so its first entry is the body nearest the
    // eye.
    fronts.insert(idByDistance.begin()->second);
  }
  EXPECT_EQ(ComputeIds(), fronts);
}

TEST_F(Computer, BuildsTheWholeSceneAfterAFailure) {
  for (const double x : {0, 0, 5, 10}) Add(bolt_, {x, 0, 0});
  failingId_ = 3;
  EXPECT_RAISES_INTERNAL_ERROR(Compute());
  // All four bodies are still registered, the hidden one too, but no entity is left from the
  // broken build. Of the two at x 0, the later run keeps the first, id 1.
  EXPECT_EQ(GetBodyCount(), 4);
  EXPECT_TRUE(GetEntityContainer().IsEmpty());
  failingId_ = 0;
  EXPECT_EQ(ComputeIds(), (std::multiset{1, 3, 4}));
}

TEST_F(Computer, ReusesEntitiesAndLeavesNoResultPointingIntoThem) {
  AddBody(&bolt_);
  for (const bool removesBodies : {false, true}) {
    ComputeIds();
    // This use keeps the browser alive through the rebuild, so that it can still be asked for its
    // edge afterwards.
    GetResultBrowser()->AddRef();
    const BrowserReference held(GetResultBrowser());
    removesBodies ? RemoveAllBodies() : BuildEntities();
    EXPECT_EQ(held->GetCurrentEdge(), nullptr);
    EXPECT_EQ(motor_->browser, nullptr);
  }
  EXPECT_EQ(entitiesMade_, 1);
}

TEST_F(Computer, HandsTheMotorAnUprightViewAndItsSettings) {
  AddBody(&bolt_);
  SetViewParameters({0, 0, 10}, {}, ProjectionKind::kPerspective);
  SetUpVector({0, 0, 3});
  SkipHiddenLinePass();
  SetPreComputeHook([](NOXMABHLRComputerBase& computer) {
    computer.SetViewDirection({1, 1, 1});
    computer.SetSag(0.05);
  });
  Compute();
  // The up vector lies along the line of sight and cannot settle which way is up, so x is taken:
  // (1, 2, 3) lands at -2 across, 1 up and 3 - 10 = -7 in depth. The direction set in the hook
  // does not disturb the perspective view.
  EXPECT_TRUE(IsNear(motor_->GetViewTransformation().Apply({1, 2, 3}), {-2, 1, -7}));
  EXPECT_EQ(GetResultBrowser()->GetView().kind, ProjectionKind::kPerspective);
  EXPECT_EQ(motor_->GetSettings().sag, 0.05);
  EXPECT_EQ(motor_->GetSettings().tolerance, 1e-3);
  EXPECT_FALSE(motor_->GetView().decidesVisibility);

  SetSag(0.5);
  Compute();
  // The hook and the skipped pass held for one computation: otherwise the sag would be 0.05 again.
  EXPECT_EQ(motor_->GetSettings().sag, 0.5);
  EXPECT_TRUE(motor_->GetView().decidesVisibility);
}

TEST_F(Computer, PassesOnAMotorsErrorOnlyInTheCheckedMode) {
  // Besides checking the empty scene, this makes the motor, which `motor_` must point to before
  // `raises` can be set.
  Compute();
  EXPECT_TRUE(GetResultBrowser()->IsEmpty());
  AddBody(&bolt_);
  motor_->raises = true;
  EXPECT_EQ(ComputeIds(), (std::multiset{1}));

  SetMotorMode(MotorMode::kChecked);
  Compute();
  // Set anew, because the change of mode brought a new motor; the old one would have raised in the
  // line above.
  motor_->raises = true;
  EXPECT_RAISES_INTERNAL_ERROR(Compute());
}

TEST_F(Computer, GivesBackEveryUseOfItsObserver) {
  struct : NOXMABHLRObserver {
    void AddRef() override { ++uses; }
    void Release() override { --uses; }
    int uses = 0;
  } observer;
  SetObserver(&observer);
  Compute();
  Compute();
  EXPECT_EQ(observer.uses, 2);
  // The observer ends with this test body, before the fixture does, so every use must be given
  // back by then.
  SetObserver(nullptr);
  Compute();
  EXPECT_EQ(observer.uses, 0);
}

}  // namespace
