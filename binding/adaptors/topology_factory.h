#pragma once

#include "binding/adaptors/geometry_factory.h"
#include "binding/adaptors/topology_adaptors.h"

/// Makes the adaptors of one entity's topology, with their geometry. They live in the container's memory.
class MABHLRTopoFactoryTOLM final : public NOXMABHLRFactory {
 public:
  /// `entityId` is the number that the computer gave the body. Borrows `geoFactory`.
  MABHLRTopoFactoryTOLM(NOXMABHLRContainerObject& container, int entityId, MABHLRGeoFactoryTOLM& geoFactory)
      : NOXMABHLRFactory(container), entityId_(entityId), geoFactory_(geoFactory) {}

  /// It has no loop yet.
  MABHLRFaceTOLM& MakeFace(FACE& face);
  NOXMABHLRLoop& MakeLoop();
  NOXMABHLRRingNode& MakeCoedge(NOXMABHLRPCurve* pcurve, NOXMABHLREdge& edge, int sense);
  /// `edge` must have a curve. Its vertices are made unless the container has them.
  MABHLREdgeTOLM& MakeEdge(EDGE& edge);
  MABHLRVertexTOLM& MakeVertex(const VERTEX& vertex);

 private:
  NOXMABHLRVertex* FindOrMakeVertex(const VERTEX& vertex);

  int entityId_;
  MABHLRGeoFactoryTOLM& geoFactory_;
};
