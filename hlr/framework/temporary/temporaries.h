#pragma once

#include <span>

#include "hlr/framework/geometry/discretised_curve.h"
#include "hlr/framework/geometry/discretised_pcurve.h"
#include "hlr/framework/topology/edge.h"

class NOXMABSetOfSurParams;

// What the motor makes for silhouettes and auxiliary edges during one run. All of it is in the placed frame already.

class NOXMABHLRCurveTemp final : public NOXMABHLRCurveDisc {
 public:
  /// Cuts each tangent to the length of its shorter adjacent chord, and an end's tangent to its one chord, so that no
  /// arc overshoots or loops. Takes at least two points.
  NOXMABHLRCurveTemp(int id, std::span<const NOXMABMathPoint> points, std::span<NOXMABMathVector> tangents,
                     const MABHLRCurveSpec* spec);

  bool LocatePoint(const NOXMABMathPoint&, NOXMABCrvParam&, const NOXMABCrvLimits*) const override { return false; }
};

class NOXMABHLRPCurveTemp final : public NOXMABHLRPCurveDisc {
 public:
  /// Fills `buffer`, two values for each of `parameters`, and borrows it.
  NOXMABHLRPCurveTemp(int id, std::span<double> buffer, const NOXMABSetOfSurParams& parameters,
                      NOXMABHLRContainer* container, const NOXMABHLRSurface* surface);
};

/// An edge inside one face.
class NOXMABHLREdgeTemp final : public NOXMABHLREdgeExact {
 public:
  NOXMABHLREdgeTemp(int id, int entityId, NOXMABHLRFace* face, NOXMABHLRContainer* container, NOXMABHLRVertex* start,
                    NOXMABHLRVertex* end, const NOXMABCrvParam& startParam, const NOXMABCrvParam& endParam,
                    NOXMABHLRCurve* curve);

  int GetIdentity() const override { return -static_cast<int>(GetTag().GetKey()); }
  NOXMABCrvParam GetStartParam() const override { return startParam_; }
  NOXMABCrvParam GetEndParam() const override { return endParam_; }
  void* GetKernelEdge() const override { return nullptr; }
  /// The same face lies on both sides, so every index answers it.
  NOXMABHLRFace* GetFace(int) const override { return face_; }
  bool EvalOnFace(const NOXMABCrvParam&, const NOXMABHLRFace&, NOXMABSurParam&) const override { return false; }

 private:
  NOXMABHLRFace* face_;
  NOXMABCrvParam startParam_;
  NOXMABCrvParam endParam_;
};
