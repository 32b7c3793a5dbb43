/*
 * Builds the adaptors for faces, loops, coedges, edges and vertices in the container's memory, and
 * gets surfaces and curves from the geometry factory. Edges share vertices through a lookup by
 * kernel address.
 */
#include "binding/adaptors/topology_factory.h"

namespace {

/// The orientation field of a face whose normal points out of the material, as every kernel face's does.
constexpr int kNormalPointsOutward = 1;

}  // namespace

MABHLRFaceTOLM& MABHLRTopoFactoryTOLM::MakeFace(FACE& face) {
  MABHLRFaceTOLM& made = *GetMemoryManager().New<MABHLRFaceTOLM>(face);
  made.Init(geoFactory_.MakeSurface(face.geometry(), face), sign_of(face.sense()), kNormalPointsOutward);
  return made;
}

NOXMABHLRLoop& MABHLRTopoFactoryTOLM::MakeLoop() { return *GetMemoryManager().New<NOXMABHLRLoop>(); }

NOXMABHLRRingNode& MABHLRTopoFactoryTOLM::MakeCoedge(NOXMABHLRPCurve* pcurve, NOXMABHLREdge& edge, int sense) {
  return *GetMemoryManager().New<NOXMABHLRRingNode>(pcurve, &edge, sense);
}

MABHLREdgeTOLM& MABHLRTopoFactoryTOLM::MakeEdge(EDGE& edge) {
  NOXMABHLRVertex* start = FindOrMakeVertex(*edge.start());
  NOXMABHLRVertex* end = FindOrMakeVertex(*edge.end());
  // The adaptor runs along the curve. If a reversed kernel edge goes from A to B, its curve goes
  // from B to A, so B becomes the start and matches the lower parameter.
  if (edge.sense() == Sense::kReversed) std::swap(start, end);
  NOXMABHLRCurve& curve = *geoFactory_.MakeCurve(*edge.geometry());
  return *GetMemoryManager().New<MABHLREdgeTOLM>(edge, entityId_, &GetContainer(), start, end, curve);
}

MABHLRVertexTOLM& MABHLRTopoFactoryTOLM::MakeVertex(const VERTEX& vertex) {
  return *GetMemoryManager().New<MABHLRVertexTOLM>(vertex, &GetContainer(), GetTransformation());
}

NOXMABHLRVertex* MABHLRTopoFactoryTOLM::FindOrMakeVertex(const VERTEX& vertex) {
  // The key is the address that a vertex adaptor hands to its base as its tag. The cast relies on
  // that address standing for a vertex adaptor only.
  NOXMABHLRObject* known = GetContainer().Find(&vertex);
  return known != nullptr ? static_cast<NOXMABHLRVertex*>(known) : &MakeVertex(vertex);
}
