/*
 * Gives the tests a surface with known derivatives, topology whose identity and smoothness they
 * set by hand, and a settings service with one switch text. The surface and topology answer
 * virtual calls with simple formulas, fixed values or stored ones, which leaves the logic of their
 * base classes to be tested. The settings service registers itself globally when built and
 * withdraws when destroyed.
 */
#pragma once

#include <map>
#include <string>

#include "hlr/framework/geometry/curve.h"
#include "hlr/framework/geometry/surface.h"
#include "hlr/framework/topology/edge.h"
#include "hlr/framework/topology/face.h"
#include "math/geometry/parameters/surface_param_set.h"
#include "math/geometry/transforms/transformation.h"
#include "system/configuration.h"
#include "system/services/settings_service.h"

/// z = (a u^2 + 2 b u v + c v^2) / 2 over x = u, y = v.
class Paraboloid : public NOXMABHLRSurface {
 public:
  Paraboloid(double a, double b, double c) : NOXMABHLRSurface(0, nullptr, nullptr, nullptr, {}), a_(a), b_(b), c_(c) {}

  NOXMABMathPoint EvalPoint(const NOXMABSurParam& uv) const override {
    const auto [u, v] = uv.GetParams();
    return {u, v, (a_ * u * u + 2 * b_ * u * v + c_ * v * v) / 2};
  }
  FirstDerivatives EvalFirstDerivatives(const NOXMABSurParam& uv) const override {
    const auto [u, v] = uv.GetParams();
    return {{1, 0, a_ * u + b_ * v}, {0, 1, b_ * u + c_ * v}};
  }
  // The same at every point. At the origin, where the surface is level, these are the curvatures
  // themselves: with a = b = 0 and c = 2 the surface bends by 2 along y.
  SecondDerivatives EvalSecondDerivatives(const NOXMABSurParam&) const override {
    return {{0, 0, a_}, {0, 0, b_}, {0, 0, c_}};
  }
  NOXMABMathVector EvalNormal(const NOXMABSurParam& uv) const override {
    const auto [du, dv] = EvalFirstDerivatives(uv);
    // The cross product is (-z_u, -z_v, 1), whose length is at least 1, so it can be normalised at
    // every point and the normal has a positive z.
    return Cross(du, dv).Normalized();
  }
  // Sets the point and both first derivatives whatever the mask asks for, and no second
  // derivatives.
  void Eval(const NOXMABSurParam& uv, NOXMABSurEvalMask mask, NOXMABSurEvalLocal& result) const override {
    result.SetMask(mask);
    result.SetPoint(EvalPoint(uv));
    result.SetDu(EvalFirstDerivatives(uv).du);
    result.SetDv(EvalFirstDerivatives(uv).dv);
  }
  void EvalGrid(const NOXMABSurLimits&, NOXMABSurEvalMask, int, int, NOXMABSurEvalResult&) const override {}
  bool MapToBodyFrame(NOXMABMathPoint&) const override { return true; }
  NOXMABSurLimits GetParamDomain() const override { return {}; }
  const NOXMABSurParamReference* GetParamRef() const override { return &reference_; }

  // The set and its parameters point to this surface's own reference, so the surface must outlive
  // them.
  NOXMABSetOfSurParams Parameters(std::initializer_list<NOXMABMath2DPoint> points) const {
    NOXMABSetOfSurParams set(&reference_, static_cast<int>(points.size()));
    for (int i = 0; const NOXMABMath2DPoint& point : points) set.Set(i++, NOXMABSurParam(point, &reference_));
    return set;
  }

 private:
  double a_;
  double b_;
  double c_;
  NOXMABSurParamRefMonoPatch reference_;
};

struct FakeVertex : NOXMABHLRVertex {
  NOXMABMathPoint GetPoint() const override { return {}; }
};

/// Covers its whole curve.
struct FakeEdge : NOXMABHLREdgeExact {
  explicit FakeEdge(int entityId = 0, NOXMABHLRVertex* start = nullptr, NOXMABHLRVertex* end = nullptr,
                    NOXMABHLRCurve* curve = nullptr)
      : NOXMABHLREdgeExact(0, entityId, nullptr, start, end, curve) {}

  int GetIdentity() const override { return identity; }
  NOXMABCrvParam GetStartParam() const override { return GetCurve()->GetStartParam(); }
  NOXMABCrvParam GetEndParam() const override { return GetCurve()->GetEndParam(); }
  void* GetKernelEdge() const override { return nullptr; }
  bool EvalOnFace(const NOXMABCrvParam&, const NOXMABHLRFace&, NOXMABSurParam&) const override { return false; }
  // While trueSmoothness is undecided the edge stays undecided, so a test can ask first and supply
  // the answer later.
  void ComputeSmoothness() override { SetSmoothness(trueSmoothness); }

  int identity = 0;
  Smoothness trueSmoothness = Smoothness::kUndecided;
};

struct FakeFace : NOXMABHLRFaceExact {
  using NOXMABHLRFaceExact::NOXMABHLRFaceExact;

  int GetIdentity() const override { return identity; }
  void* GetKernelFace() const override { return nullptr; }

  int identity = 0;
};

/// Is the settings service for as long as it lives.
class FakeSwitches : public NOXMABMathDebug {
 public:
  FakeSwitches(const char* name, const char* text) : texts_{{name, text}} { InstallSettingsService(this); }
  // Leaves no service installed, not the one before it, so the lifetimes of two of these must not
  // overlap.
  ~FakeSwitches() override { InstallSettingsService(nullptr); }

  int GetSwitchValue(const char*) override { return 0; }
  // An unknown name is entered with a null pointer, and that null is returned.
  const char* GetSwitchText(const char* name) override { return texts_[name]; }
  void NotifyStage(const char*) override {}
  void NotifyObject(const void*) override {}
  void GetCounters(ServiceCounters&) override {}

 private:
  // Names are copied but texts are kept as pointers, so a text must outlive the service.
  std::map<std::string, const char*> texts_;
};

// A negative factor mirrors and a zero factor flattens: Stretch(1, 1, 0) makes a singular map. The
// shift is added after the scaling.
inline NOXMABMathTransformation Stretch(double x, double y, double z, const NOXMABMathVector& shift = {}) {
  return {NOXMABMath3x3Matrix(x, 0, 0, 0, y, 0, 0, 0, z), shift};
}
