// Faults planted at every turn of a computation: each call must fail cleanly or draw right, and leave the caller
// able to go on as if the failed call had never been made.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "PublicInterfaces/tavik_api.h"
#include "examples/draw/draw_model.h"
#include "host/services/planted_faults.h"
#include "host/topology/editing.h"
#include "system/configuration.h"
#include "system/memory/diagnostics/statistics.h"
#include "system/platform/sanitizer.h"
#include "tests/faults/failing_allocations.h"
#include "tests/support/drawing_check.h"
#include "tests/support/gallery.h"
#include "tests/support/saved_text.h"

namespace {

/// Sanitized builds are slow: they try every few turns of the faults, where the others try nearly each one.
constexpr int kTurnsTried = kAddressSanitizer ? 100 : 250;

struct Scene {
  std::string part;
  std::string view;
};

const Scene kScenes[] = {
    {"box", "oblique1"}, {"cylinder", "oblique2"}, {"sphere", "perspective1"}, {"drilled_shaft", "oblique3"}};

/// Planting one fault at a turn, counted from the start of the next call.
struct Fault {
  const char* name;
  std::function<void(std::int64_t turn)> plant;
  bool countsAllocations;
};

const Fault kFaults[] = {
    {"a raising evaluation",
     [](std::int64_t turn) {
       PlantEvaluationFault(PlantedFault::kRaise, turn, api_error_number(ApiError::kBadGeometry));
     },
     false},
    {"an interruption", [](std::int64_t turn) { PlantEvaluationFault(PlantedFault::kInterrupt, turn); }, false},
    {"a failing allocation", FailAllocation, true},
};

void ClearFaults() {
  ClearPlantedFaults();
  FailAllocation(0);
}

/// The turns to try out of `count`: all of the first ones, then evenly spread.
std::vector<std::int64_t> TurnsToTry(std::int64_t count) {
  std::vector<std::int64_t> turns;
  const std::int64_t dense = std::min<std::int64_t>(count, kTurnsTried / 2);
  for (std::int64_t turn = 1; turn <= dense; ++turn) turns.push_back(turn);
  const std::int64_t step = std::max<std::int64_t>(1, (count - dense) / (kTurnsTried / 2));
  for (std::int64_t turn = dense + step; turn <= count; turn += step) turns.push_back(turn);
  return turns;
}

/// What of the caller's the library must not change when it fails.
struct CallerState {
  std::string model;
  std::vector<const ENTITY*> list;
  tavik_options options;

  bool operator==(const CallerState& other) const {
    const tavik_options& a = options;
    const tavik_options& b = other.options;
    return model == other.model && list == other.list && a.get_self_calibrate() == b.get_self_calibrate() &&
           a.get_sag_resolution() == b.get_sag_resolution() && a.get_resolution() == b.get_resolution() &&
           a.get_smooth_cosine() == b.get_smooth_cosine() && a.get_hidden_line_style() == b.get_hidden_line_style() &&
           a.get_use_approx_surface() == b.get_use_approx_surface();
  }
};

class FaultSweep : public testing::Test {
 protected:
  // The engine's blocks and the regions of its pools come from `operator new` too, so that they can fail.
  static void SetUpTestSuite() {
    ConfigureMemory().defaultKind = AllocationKind::kOperatorNew;
    ConfigureMemory().chunkKind = AllocationKind::kOperatorNew;
  }

  void TearDown() override {
    ClearFaults();
    LoseModel();
  }

  void LoseModel() {
    EXPECT_TRUE(InApiFrame([&] {
                  for (const ModelBody& body : model_.bodies) delete_entity(body.body);
                }).ok());
    model_ = {};
  }

  void Load(const Scene& scene) {
    LoseModel();
    model_ = LoadModel(scene.part);
    bodies_ = model_.body_list();
    const std::vector<ExpectedView> views = ReadViews(GalleryPath(scene.part, ".views"));
    const auto found = std::ranges::find(views, scene.view, &ExpectedView::name);
    ASSERT_NE(found, views.end());
    expected_ = *found;
    options_.set_sag_resolution(0.05);
    // The caller's list already holds something of its own.
    list_.clear();
    list_.add(model_.bodies.front().body);
  }

  CallerState State() const {
    std::vector<const ENTITY*> entities(list_.begin(), list_.end());
    return {SavedText(bodies_), entities, options_};
  }

  /// One call, with whatever fault is planted. Leaves the caller's list as it was.
  outcome Compute(Drawing* drawing) {
    const View& view = expected_.view;
    outcome result;
    try {
      result = api_tavik_compute(bodies_, 0, view.eye, view.target, view.perspective, list_, &options_);
    } catch (const tolm_exception& error) {
      ADD_FAILURE() << "the call let out error " << find_err_ident(error.error_number());
      result = outcome(ApiError::kFailed);
    } catch (const std::exception& error) {
      ADD_FAILURE() << "the call let out " << error.what();
      result = outcome(ApiError::kFailed);
    }
    lastCall_ = {CountedGeometryEvaluations(), CountedAllocations()};
    ClearFaults();
    if (!result.ok()) return result;
    ENTITY_LIST results;
    for (ENTITY* entity : list_)
      if (entity != model_.bodies.front().body) results.add(entity);
    *drawing = ProjectResults(results, view);
    EXPECT_TRUE(InApiFrame([&] {
                  for (ENTITY* result : results) result->lose();
                }).ok());
    list_.clear();
    list_.add(model_.bodies.front().body);
    return result;
  }

  double WrongInk(const Drawing& drawing) const {
    return FindWrongInk(drawing, expected_.drawing, expected_.tolerance).amount;
  }

  void ExpectRightDrawing() {
    Drawing drawing;
    const outcome result = Compute(&drawing);
    ASSERT_TRUE(result.ok()) << find_err_ident(result.error_number());
    EXPECT_LE(WrongInk(drawing), kAllowedWrongInk);
  }

  Model model_;
  ENTITY_LIST bodies_;
  ExpectedView expected_;
  tavik_options options_;
  ENTITY_LIST list_;
  struct {
    std::int64_t evaluations = 0;
    std::int64_t allocations = 0;
  } lastCall_;  ///< What the last call counted.
};

TEST_F(FaultSweep, EveryCallFailsCleanlyOrDrawsRight) {
  for (const Scene& scene : kScenes) {
    for (const Fault& fault : kFaults) {
      SCOPED_TRACE(scene.part + " with " + fault.name);
      Load(scene);
      // A first call splits the closed faces for good, so that the turns of the later calls stay the same.
      ExpectRightDrawing();
      fault.plant(0);
      ExpectRightDrawing();
      const std::int64_t turns = fault.countsAllocations ? lastCall_.allocations : lastCall_.evaluations;
      ASSERT_GT(turns, 0);
      const std::size_t liveEntities = LiveEntities();
      const std::uint64_t liveBlocks = NOXMABVYXGetAllocationCounters().liveBlocks;
      int failures = 0;
      for (const std::int64_t turn : TurnsToTry(turns)) {
        SCOPED_TRACE("turn " + std::to_string(turn) + " of " + std::to_string(turns));
        const CallerState before = State();
        fault.plant(turn);
        Drawing drawing;
        const outcome result = Compute(&drawing);
        if (result.ok()) {
          EXPECT_LE(WrongInk(drawing), kAllowedWrongInk);
        } else {
          ++failures;
          EXPECT_TRUE(State() == before) << "a failed call changed the model, the list or the options";
        }
        EXPECT_EQ(tolm_interrupted(), 0);
        EXPECT_EQ(LiveEntities(), liveEntities);
        EXPECT_EQ(NOXMABVYXGetAllocationCounters().liveBlocks, liveBlocks);
        if (!result.ok()) ExpectRightDrawing();
        if (HasFatalFailure() || testing::Test::HasFailure()) return;
      }
      EXPECT_GT(failures, 0);
    }
  }
}

}  // namespace
