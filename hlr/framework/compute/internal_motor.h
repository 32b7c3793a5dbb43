#pragma once

#include "hlr/framework/compute/observer.h"
#include "hlr/framework/compute/result_browser.h"
#include "hlr/framework/view/camera.h"
#include "math/geometry/transforms/transformation.h"

class NOXMABHLRContainerEntity;
class NOXMABHLRTransformation;

/// The part of the view plane that the caller is interested in.
struct NOXMABHLRWindow {
  double umin = -1e20;
  double umax = 1e20;
  double vmin = -1e20;
  double vmax = 1e20;
};

/// What the computer tells its motor before each run. A motor reads what it has a use for.
struct NOXMABHLRMotorSettings {
  double sag = 0.2;        ///< How far a chord may stray from its curve.
  double tolerance = 0.1;  ///< The distance below which two points are the same.
  NOXMABHLRWindow window;
  bool firstOption = false;  ///< The two options mean what the motor makes of them.
  bool secondOption = true;
  bool postProcessResults = false;  ///< For the result browser.
};

/// What a motor is to draw, and from where.
struct NOXMABHLRMotorView {
  NOXMABHLRContainerEntity* entities = nullptr;
  NOXMABHLRCamera camera;
  NOXMABMathVector up;  ///< Across the view and across `right`; neither need be unit.
  NOXMABMathVector right;
  bool decidesVisibility = true;  ///< False asks for the edges alone, without the hidden-line pass.
};

/// Lets the host take part in a run. Each function may be null, and gets `context` first.
struct NOXMABHLRMotorCallbacks {
  void (*beforeRun)(void* context, const NOXMABHLRMotorView& view) = nullptr;
  /// Asked of every face and edge, with the identifier and the placement of its entity; true leaves it out.
  bool (*leavesOut)(void* context, int identity, int entityIdentifier,
                    const NOXMABHLRTransformation* placement) = nullptr;
  void* context = nullptr;
};

/// The interface of an algorithm that decides what is visible. This base does nothing.
class NOXMABHLRInternalMotor {
 public:
  virtual ~NOXMABHLRInternalMotor() = default;

  virtual void SetObserver(NOXMABHLRObserver* observer) { observer_ = UseObserver(observer); }
  void SetSettings(const NOXMABHLRMotorSettings& settings) { settings_ = settings; }
  void SetCallbacks(const NOXMABHLRMotorCallbacks& callbacks) { callbacks_ = callbacks; }
  virtual void SetView(const NOXMABHLRMotorView& view);

  /// For a motor that needs a browser of its own kind; null leaves it to the computer.
  virtual BrowserReference CreateResultBrowser() { return nullptr; }
  /// Where `Run` reports, or null. The browser is only lent: a motor takes no reference and releases none.
  virtual void SetResultBrowser(NOXMABHLRResultBrowserBase*) {}
  /// Answers a status of the motor's own. The base's 1 says that nothing was done.
  virtual int Run() { return 1; }
  /// Forgets whatever was kept about the entities.
  virtual void Clear() {}

  const NOXMABHLRMotorSettings& GetSettings() const { return settings_; }
  const NOXMABHLRMotorCallbacks& GetCallbacks() const { return callbacks_; }
  const NOXMABHLRMotorView& GetView() const { return view_; }
  /// Maps a point to its coordinates along right, up and towards the eye, from the eye.
  const NOXMABMathTransformation& GetViewTransformation() const { return viewTransformation_; }

 private:
  NOXMABHLRMotorSettings settings_;
  NOXMABHLRMotorCallbacks callbacks_;
  NOXMABHLRMotorView view_;
  NOXMABMathTransformation viewTransformation_;
  ObserverReference observer_;
};
