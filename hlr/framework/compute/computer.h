#pragma once

#include <memory>
#include <vector>

#include "hlr/framework/compute/internal_motor.h"
#include "hlr/framework/compute/occurrences.h"
#include "hlr/framework/debug/cpu_timer.h"
#include "hlr/framework/scene/entity_builder.h"
#include "hlr/framework/scene/entity_container.h"

/// Which kind of motor `CreateMotor` is to make. The library has only the exact one.
enum class MotorMode {
  kExact = 0,
  kChecked = 1,  ///< A run that answers other than 0 has failed.
  kCaching = 2,  ///< The motor keeps data about the entities, so it is told when they go.
  kFirstCustom = 3,
  kSecondCustom = 4,
};

/// Drives computations: collects bodies and a view, has an entity built for each body, and runs a motor on them into a
/// result browser. A subclass says how entities and the motor are made.
class NOXMABHLRComputerBase {
 public:
  NOXMABHLRComputerBase() = default;
  virtual ~NOXMABHLRComputerBase();

  /// These answer the body's id: 1 for the first, and never the same twice. The body is borrowed, `placement` copied.
  virtual int AddBody(void* body) { return AddBodyWithPlacement(body, nullptr); }
  virtual int AddBodyWithPlacement(void* body, const NOXMABMathTransformation* placement);
  /// Clears the results too.
  virtual void RemoveAllBodies();
  /// A parallel view leaves out bodies that lie exactly behind others, and may reorder the rest. They are not counted
  /// until the next body is added or the next computation starts.
  int GetBodyCount() const { return static_cast<int>(shownCount_); }
  /// Counts from 0, and raises the internal error when there is no such body. `id` may be null.
  virtual void* GetBody(int index, int* id) const;

  /// A parallel view of the origin.
  virtual void SetViewDirection(const NOXMABMathVector& direction);
  virtual void SetViewParameters(const NOXMABMathPoint& eye, const NOXMABMathPoint& target, ProjectionKind kind);
  virtual void SetUpVector(const NOXMABMathVector& up) { up_ = up; }
  virtual void SetWindow(const NOXMABHLRWindow& window) { settings_.window = window; }
  const NOXMABHLRCamera& GetCamera() const { return camera_; }

  double GetSag() const { return settings_.sag; }
  void SetSag(double sag) { settings_.sag = sag; }
  double GetTolerance() const { return settings_.tolerance; }
  void SetTolerance(double tolerance) { settings_.tolerance = tolerance; }
  void SetMotorOptions(bool first, bool second);
  void SetPostProcessing(bool isWanted) { settings_.postProcessResults = isWanted; }
  /// Holds for the next computation only.
  void SkipHiddenLinePass() { decidesVisibility_ = false; }
  /// They take effect only when both functions and the context are given.
  void SetCallbacks(const NOXMABHLRMotorCallbacks& callbacks) { callbacks_ = callbacks; }
  virtual void SetObserver(NOXMABHLRObserver* observer) { observer_ = UseObserver(observer); }
  /// A change of mode deletes the motor.
  void SetMotorMode(MotorMode mode);
  void SetExactMode() { SetMotorMode(MotorMode::kExact); }

  /// Computes with `GetModelSize` as the tolerance. An error of the motor only cuts the results short, except in the
  /// checked mode.
  virtual void Compute();
  /// How long the last `Compute` took.
  const NOXMABHLRCpuTimer& GetTimer() const { return timer_; }
  /// The next `Compute` of any computer calls `hook` once, when the entities are built. Its changes of view are undone.
  static void SetPreComputeHook(void (*hook)(NOXMABHLRComputerBase&));

  /// Null before the first computation. The browser is emptied and released when the scene or the results change.
  NOXMABHLRResultBrowserBase* GetResultBrowser() const { return browser_.get(); }
  void ClearResults();
  /// Replaces the browser by an empty one; without a motor, by none.
  virtual void CreateResultBrowser();

  /// Clears the results, and makes the entities anew or, for unchanged bodies, resets them. When that fails, no entity
  /// is left, and the next call starts over.
  virtual void BuildEntities();
  NOXMABHLRContainerEntity& GetEntityContainer() { return entities_; }
  const NOXMABHLRContainerEntity& GetEntityContainer() const { return entities_; }
  /// The tolerance that suits the entities; 0 without any.
  virtual double GetModelSize() const;

 protected:
  /// Is to make an entity in `GetEntityContainer`. `placement` may be null.
  virtual void AddEntity(void* body, int id, const NOXMABHLRTransformation* placement) = 0;
  /// Is to call `SetMotor`.
  virtual void CreateMotor() = 0;
  virtual void AfterCompute() {}

  void SetMotor(std::unique_ptr<NOXMABHLRInternalMotor> motor) { motor_ = std::move(motor); }
  void SetEntityBuilder(std::unique_ptr<NOXMABHLRBuilderEntityBase> builder) { builder_ = std::move(builder); }
  NOXMABHLRBuilderEntityBase* GetEntityBuilder() const { return builder_.get(); }
  /// Deletes the results and the entities, but keeps the bodies: the next computation builds their entities anew.
  void DiscardEntities();
  /// Of all entities; 0 without any.
  double GetLargestResolution() const;

  // The steps that follow `BuildEntities`, for a subclass that computes in its own way.

  /// Makes the motor if there is none, and hands it the settings, `tolerance`, and the view with a usable up vector.
  void PrepareMotor(double tolerance);
  /// Runs the motor into a new browser and answers its status; without entities, only makes the browser and answers 0.
  int RunMotor();
  /// Sees that there is a browser, and tells it the view.
  void FinishResults();

 private:
  void AddAllEntities();
  void SaveEntities() const;
  void RunPreComputeHook();
  NOXMABHLRMotorView TakeMotorView();

  std::vector<BodyOccurrence> bodies_;  ///< Those that the last view left out come last.
  std::size_t shownCount_ = 0;
  int nextId_ = 1;
  bool entitiesMatchBodies_ = true;  ///< Whether there is an entity for every body, left out or not.

  NOXMABHLRCamera camera_{{-200, 0, 0}, {}, ProjectionKind::kParallel};
  NOXMABMathVector up_;
  bool decidesVisibility_ = true;
  NOXMABHLRMotorSettings settings_{.tolerance = 1e-10, .window = {}};
  NOXMABHLRMotorCallbacks callbacks_;
  MotorMode mode_ = MotorMode::kExact;
  NOXMABHLRCpuTimer timer_;

  ObserverReference observer_;
  std::unique_ptr<NOXMABHLRBuilderEntityBase> builder_;
  NOXMABHLRContainerEntity entities_;
  std::unique_ptr<NOXMABHLRInternalMotor> motor_;
  BrowserReference browser_;
};
