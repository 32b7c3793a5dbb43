/*
 * Answers the engine's questions about kernel vertices, edges and faces, mostly by asking the
 * borrowed entity. A vertex's point is the exception, since it is placed once at construction. An
 * edge also finds surface parameters through the pcurves of its coedges, and it settles its
 * smoothness once from the normals of its faces.
 */
#include "binding/adaptors/topology_adaptors.h"

#include "binding/adaptors/kernel_values.h"
#include "hlr/framework/geometry/curve.h"
#include "hlr/framework/geometry/surface.h"
#include "host/topology/queries.h"

namespace {

/// A smooth cosine above this switches the test off.
constexpr double kLargestSmoothCosine = 0.99999;

/// Zero for a face without a surface.
NOXvector OutwardNormal(const FACE* face, const NOXposition& point) {
  if (face == nullptr || face->geometry() == nullptr) return {};
  const surface& shape = face->geometry()->equation();
  // The surface's own normal is turned round for a reversed face.
  return sign_of(face->sense()) * shape.eval_normal(shape.param(point));
}

}  // namespace

MABHLRVertexTOLM::MABHLRVertexTOLM(const VERTEX& vertex, NOXMABHLRContainer* container,
                                   const NOXMABHLRTransformation* transformation)
    : NOXMABHLRVertex(&vertex, container),
      vertex_(vertex),
      point_(MapPoint(transformation, ToEngine(vertex.coords()))) {}

int MABHLRVertexTOLM::GetIdentity() const { return KernelId(vertex_); }

NOXMABMathBox MABHLRVertexTOLM::GetBox() const {
  NOXMABMathBox box;
  AddToBox(box);
  return box;
}

// The parameters are the ends of the kernel's range along the curve, so `start` must be the vertex
// where that range begins.
MABHLREdgeTOLM::MABHLREdgeTOLM(EDGE& edge, int entityId, NOXMABHLRContainer* container, NOXMABHLRVertex* start,
                               NOXMABHLRVertex* end, NOXMABHLRCurve& curve)
    : NOXMABHLREdgeExact(&edge, entityId, container, start, end, &curve),
      edge_(edge),
      startParam_(edge.curve_range().start_pt(), curve.GetParamRef()),
      endParam_(edge.curve_range().end_pt(), curve.GetParamRef()) {
  SetKind(is_helix(&edge) ? kCoiledEdge : kPlainEdge);
  SetSmoothness(Smoothness::kUndecided);
}

int MABHLREdgeTOLM::GetIdentity() const { return KernelId(edge_); }

NOXMABMathBox MABHLREdgeTOLM::GetBox() const { return ToEngine(get_edge_box(&edge_)); }

bool MABHLREdgeTOLM::EvalOnFace(const NOXMABCrvParam& t, const NOXMABHLRFace& face, NOXMABSurParam& uv) const {
  // The first coedge on the face that has a pcurve answers, even on a seam, where two coedges
  // share the face. Without one, `uv` stays untouched.
  for (const COEDGE* coedge : edge_.coedges()) {
    if (coedge->face() != KernelFaceOf(&face) || coedge->geometry() == nullptr) continue;
    const NOXpar_pos found = coedge->geometry()->equation().eval_position(coedge->sign_along_curve() * t.GetParam());
    uv.Init(found.u, found.v, face.GetSurface()->GetParamRef());
    return true;
  }
  return false;
}

void MABHLREdgeTOLM::ComputeSmoothness() {
  // A decided edge keeps its verdict, even if the smooth cosine changes later.
  if (GetSmoothness() != Smoothness::kUndecided || smoothCosine_ > kLargestSmoothCosine) return;
  // This is the answer for an edge with fewer than two faces.
  SetSmoothness(Smoothness::kSharp);
  if (GetFaceCount() < 2) return;

  const NOXposition middle = edge_.mid_pos();
  // For a smooth cosine of 0.99, unit normals 5 degrees apart give 0.996 and a smooth edge, while
  // 10 degrees give 0.985 and a sharp one.
  const double cosine =
      dot(OutwardNormal(KernelFaceOf(GetFace(0)), middle), OutwardNormal(KernelFaceOf(GetFace(1)), middle));
  if (cosine > smoothCosine_) SetSmoothness(Smoothness::kSmooth);
}

int MABHLRFaceTOLM::GetIdentity() const { return KernelId(face_); }

NOXMABMathBox MABHLRFaceTOLM::GetBox() const { return ToEngine(get_face_box(&face_)); }
