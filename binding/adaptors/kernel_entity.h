#pragma once

#include "binding/adaptors/topology_factory.h"
#include "hlr/framework/scene/entity.h"
#include "host/topology/body.h"

/// One occurrence of a kernel body, or of a single face, which is drawn as an open sheet with all that was split off
/// it.
class MABHLREntityTOLM final : public NOXMABHLREntity {
 public:
  /// Walks `body`, a `BODY` or a `FACE`, which it borrows. The walk changes the model only by adding missing pcurves
  /// and the degenerate curves of point edges. Each face's outer loop comes first; a coedge without a pcurve has null.
  MABHLREntityTOLM(ENTITY& body, int bodyId, NOXMABHLRContainerEntity* container,
                   const NOXMABHLRTransformation* transformation);

  /// An `ENTITY`.
  void* GetKernelBody() const override { return &body_; }
  std::intptr_t GetIdentifier() const override;
  /// In the body's own frame.
  NOXMABMathBox GetBox() const override;
  double GetResolution() const override { return 1e-6; }
  /// Whether it is a body whose coedges all have a partner.
  bool IsClosed() const override;

 private:
  void BuildTopology();
  void AddLump(const LUMP& lump);
  void AddShell(const SHELL& shell);
  void AddFace(FACE& kernelFace);
  void AddWire(WIRE& wire);
  /// Null when none of the loop's coedges has a curve.
  NOXMABHLRLoop* MakeLoop(const LOOP& kernelLoop, NOXMABHLRFace& face);
  NOXMABHLRRingNode& MakeCoedge(COEDGE& coedge, NOXMABHLRFace& face);
  NOXMABHLREdge& FindOrAddEdge(EDGE& kernelEdge);

  ENTITY& body_;
  NOXMABHLRContainerObject objects_;
  MABHLRGeoFactoryTOLM geoFactory_;
  MABHLRTopoFactoryTOLM topoFactory_;
};
