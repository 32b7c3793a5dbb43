#pragma once

#include <memory>
#include <span>

#include "hlr/framework/core/memory_manager.h"
#include "hlr/framework/temporary/temporaries.h"
#include "hlr/framework/topology/loop.h"

/// Makes the temporaries of one entity. They last until the entity resets its temporaries, and their ids count from 1.
class NOXMABHLRTemporaryFactory {
 public:
  NOXMABHLRTemporaryFactory(NOXMABHLRMemoryManager& memory, NOXMABHLRContainer& container, int entityId)
      : memory_(memory), container_(container), entityId_(entityId) {}

  NOXMABHLRPCurveTemp* CreatePCurve(const NOXMABSetOfSurParams& parameters, const NOXMABHLRSurface* surface);
  /// The curve that `pcurve` draws on its surface, with the same parameters. `start` and `end`, unless null, replace
  /// its end points. Null without a pcurve, without a surface, or for fewer than two points.
  NOXMABHLRCurveTemp* CreateCurve(const NOXMABHLRPCurveDisc* pcurve, const NOXMABMathPoint* start = nullptr,
                                  const NOXMABMathPoint* end = nullptr);
  /// The edge has no vertices.
  NOXMABHLREdgeTemp* CreateEdge(NOXMABHLRCurve* curve, NOXMABHLRFace* face, const NOXMABCrvParam& start,
                                const NOXMABCrvParam& end);
  NOXMABHLRRingNode* CreateRingNode(NOXMABHLRPCurve* pcurve, NOXMABHLREdge* edge, int sense) {
    return memory_.New<NOXMABHLRRingNode>(pcurve, edge, sense);
  }

  // These take the next id without using it up.
  NOXMABHLRCurve* CreateCircle(double radius, const NOXMABMathPoint& centre, const NOXMABMathVector& normal,
                               const NOXMABMathPoint& start, const NOXMABMathPoint& end);
  NOXMABHLRCurve* CreateLine(const NOXMABMathPoint& start, const NOXMABMathPoint& end);
  /// Copies the corners and their parameter values.
  NOXMABHLRCurve* CreatePolyLine(std::span<const NOXMABMathPoint> corners, std::span<const double> values);
  /// Borrows both.
  NOXMABHLRCurve* CreateTransformedCurve(const NOXMABHLRCurveDisc& curve,
                                         const NOXMABHLRTransformation* transformation);

 private:
  NOXMABHLRMemoryManager& memory_;
  NOXMABHLRContainer& container_;
  int entityId_;
  int nextId_ = 1;
};

/// Owns the temporaries of one entity. It does not list them: they are only ever freed together.
class NOXMABHLRTemporaryContainer final : public NOXMABHLRContainer {
 public:
  explicit NOXMABHLRTemporaryContainer(int entityId = 0) : factory_(*memory_, *this, entityId) {}

  void Register(NOXMABHLRObject&) override {}
  NOXMABHLRTemporaryFactory& GetFactory() { return factory_; }

 private:
  std::unique_ptr<NOXMABHLRMemoryManager> memory_ =
      std::make_unique<NOXMABHLRMemoryManager>("NOXMABHLRTemporaryContainer");
  NOXMABHLRTemporaryFactory factory_;
};
