/*
 * Computes the hidden lines of a list of body occurrences. Compute turns the occurrences into
 * entities, hands these to a motor together with the settings and the view, and leaves the results
 * in a browser. Entities are kept between runs for as long as they match the bodies. Since results
 * refer to entities, every path that deletes entities clears the results first.
 */
#include "hlr/framework/compute/computer.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "hlr/framework/debug/switches.h"

namespace {

// Stands in when no entity reports a resolution.
constexpr double kDefaultResolution = 1e-3;

/// What all computers of the process share.
struct SharedState {
  int computeCount = 0;
  // Serves one run only: whichever computer computes next takes it and clears it.
  void (*preComputeHook)(NOXMABHLRComputerBase&) = nullptr;
};
constinit SharedState shared;

}  // namespace

NOXMABHLRComputerBase::~NOXMABHLRComputerBase() { ClearResults(); }

// The placement is copied, the body is kept as a pointer. Identifiers keep rising even after
// RemoveAllBodies, so none is given twice by one computer.
int NOXMABHLRComputerBase::AddBodyWithPlacement(void* body, const NOXMABMathTransformation* placement) {
  BodyOccurrence occurrence{body, nextId_, std::nullopt};
  if (placement != nullptr) occurrence.placement.emplace(*placement);
  bodies_.push_back(occurrence);
  shownCount_ = bodies_.size();
  entitiesMatchBodies_ = false;
  return nextId_++;
}

void NOXMABHLRComputerBase::RemoveAllBodies() {
  ClearResults();
  if (mode_ == MotorMode::kCaching) motor_.reset();
  entities_.DeleteAll();
  bodies_.clear();
  shownCount_ = 0;
  entitiesMatchBodies_ = true;
}

// The index follows the present order, which building the entities for a parallel view may change;
// the identifier stays with its occurrence.
void* NOXMABHLRComputerBase::GetBody(int index, int* id) const {
  Require(index >= 0 && index < std::ssize(bodies_));
  if (id != nullptr) *id = bodies_[index].id;
  return bodies_[index].body;
}

void NOXMABHLRComputerBase::SetViewDirection(const NOXMABMathVector& direction) {
  // Only the difference of target and eye matters for the direction. To look along (0, 0, -1), the
  // eye goes to (0, 0, 1) and the target to the origin.
  camera_ = {AsPoint(-direction), NOXMABMathO, ProjectionKind::kParallel};
}

void NOXMABHLRComputerBase::SetViewParameters(const NOXMABMathPoint& eye, const NOXMABMathPoint& target,
                                              ProjectionKind kind) {
  camera_ = {eye, target, kind};
}

void NOXMABHLRComputerBase::SetMotorOptions(bool first, bool second) {
  settings_.firstOption = first;
  settings_.secondOption = second;
}

// The motor is dropped only when the mode really changes; the next Compute makes another.
void NOXMABHLRComputerBase::SetMotorMode(MotorMode mode) {
  if (std::exchange(mode_, mode) != mode) motor_.reset();
}

void NOXMABHLRComputerBase::Compute() {
  ++shared.computeCount;
  // Runs before the timer starts, so its time is not counted, and before BuildEntities, which
  // picks up any bodies it adds.
  RunPreComputeHook();
  timer_.Reset();
  timer_.Start();
  BuildEntities();
  PrepareMotor(GetModelSize());

  int status = 0;
  const int error = TrapErrors([&] { status = RunMotor(); });
  // Only the checked mode insists on success. In the others the run goes on with whatever results
  // the browser has.
  if (mode_ == MotorMode::kChecked) Require(error == 0 && status == 0);

  FinishResults();
  timer_.Stop();
  AfterCompute();
}

void NOXMABHLRComputerBase::SetPreComputeHook(void (*hook)(NOXMABHLRComputerBase&)) { shared.preComputeHook = hook; }

void NOXMABHLRComputerBase::RunPreComputeHook() {
  if (shared.preComputeHook == nullptr) return;
  BuildEntities();
  const NOXMABHLRCamera camera = camera_;
  // The hook is cleared before it is called, so a hook that itself calls Compute is not entered
  // again, and one that sets a new hook does not lose it. The camera is put back afterwards.
  std::exchange(shared.preComputeHook, nullptr)(*this);
  camera_ = camera;
}

void NOXMABHLRComputerBase::BuildEntities() {
  // The results point into the entities and their temporaries.
  ClearResults();
  if (entitiesMatchBodies_) {
    entities_.ResetTemporaries();
    return;
  }
  DiscardEntities();
  try {
    AddAllEntities();
  } catch (...) {
    DiscardEntities();
    throw;
  }
  // If occurrences were left out, the entities hold for this view only. With 2 of 3 shown this
  // stays false, and the next run builds them afresh.
  entitiesMatchBodies_ = shownCount_ == bodies_.size();
  if (SavesBuiltEntities()) SaveEntities();
}

void NOXMABHLRComputerBase::DiscardEntities() {
  ClearResults();
  entities_.DeleteAll();
  if (motor_ && mode_ == MotorMode::kCaching) motor_->Clear();
  // Counts all occurrences again, as AddAllEntities sets the number only for a parallel view of
  // several bodies.
  shownCount_ = bodies_.size();
  entitiesMatchBodies_ = false;
}

void NOXMABHLRComputerBase::AddAllEntities() {
  if (camera_.kind == ProjectionKind::kParallel && bodies_.size() > 1) {
    shownCount_ =
        MoveStackedOccurrencesLast(bodies_, NOXMABMathDirection(camera_.target - camera_.eye), GetTolerance());
  }
  for (const auto& [body, id, placement] : std::span(bodies_).first(shownCount_)) {
    AddEntity(body, id, placement ? &*placement : nullptr);
  }
}

void NOXMABHLRComputerBase::SaveEntities() const {
  for (int index = 0; const NOXMABHLREntity& entity : entities_) {
    char name[64];
    // The first entity of the third run, with identifier 7, is saved as HLR_3_0_Body_7.
    std::snprintf(name, sizeof(name), "HLR_%d_%d_Body_%d", shared.computeCount, index++,
                  static_cast<int>(entity.GetIdentifier()));
    entity.SaveAs(name);
  }
}

double NOXMABHLRComputerBase::GetLargestResolution() const {
  double largest = 0;
  for (const NOXMABHLREntity& entity : entities_) largest = std::max(largest, entity.GetResolution());
  return largest;
}

// The result serves as the motor's tolerance. Resolutions of 0.002 and 0.005 with a tolerance of
// 0.001 give 0.005; if all resolutions are zero, the default takes their place. Without entities
// it is 0.
double NOXMABHLRComputerBase::GetModelSize() const {
  if (entities_.IsEmpty()) return 0;
  const double resolution = GetLargestResolution();
  return std::max(resolution != 0 ? resolution : kDefaultResolution, GetTolerance());
}

void NOXMABHLRComputerBase::PrepareMotor(double tolerance) {
  if (!motor_) CreateMotor();
  Require(motor_ != nullptr);
  // A copy, so that the tolerance worked out for this run does not end up in the lasting settings.
  NOXMABHLRMotorSettings settings = settings_;
  settings.tolerance = tolerance;
  motor_->SetObserver(observer_.get());
  motor_->SetSettings(settings);
  motor_->SetView(TakeMotorView());
  // The callbacks are passed on only as a full set.
  if (callbacks_.beforeRun != nullptr && callbacks_.leavesOut != nullptr && callbacks_.context != nullptr) {
    motor_->SetCallbacks(callbacks_);
  }
}

// Changes state, so it is called once for each run: the up vector is carried over to the next
// view, and a false decidesVisibility_ lasts for one run. The cross products are not of unit
// length: with `ahead` 10 long and a unit up vector across it, `right` is 10 long and up_ becomes
// 100, which is why up_ is normalised before use.
NOXMABHLRMotorView NOXMABHLRComputerBase::TakeMotorView() {
  const NOXMABMathVector ahead = camera_.target - camera_.eye;
  const NOXMABMathVector right = Cross(ahead, ChooseUpVector(up_.Normalized(), ahead, kMathTolerance));
  up_ = Cross(right, ahead);
  return {&entities_, camera_, up_, right, std::exchange(decidesVisibility_, true)};
}

int NOXMABHLRComputerBase::RunMotor() {
  CreateResultBrowser();
  return entities_.IsEmpty() ? 0 : motor_->Run();
}

void NOXMABHLRComputerBase::FinishResults() {
  // An error trapped during the run may have left no browser. This second attempt is made outside
  // the trap.
  if (!browser_) CreateResultBrowser();
  Require(browser_ != nullptr);
  browser_->SetView(camera_);
  if (settings_.postProcessResults) browser_->PostProcess();
}

// The motor lets go of the browser before it is destroyed, so that it keeps no dangling pointer.
void NOXMABHLRComputerBase::ClearResults() {
  if (motor_) motor_->SetResultBrowser(nullptr);
  if (browser_) browser_->RemoveAllResults();
  browser_.reset();
}

void NOXMABHLRComputerBase::CreateResultBrowser() {
  ClearResults();
  if (!motor_) return;
  browser_ = motor_->CreateResultBrowser();
  // A motor need not bring a browser of its own; the plain one then collects the results.
  if (!browser_) browser_.reset(new NOXMABHLRResultBrowserBase);
  browser_->SetPostProcessing(settings_.postProcessResults);
  motor_->SetResultBrowser(browser_.get());
}
