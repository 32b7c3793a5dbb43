#pragma once

#include "hlr/framework/geometry/body_transformation.h"
#include "hlr/framework/topology/edge.h"
#include "hlr/framework/topology/face.h"
#include "hlr/framework/topology/vertex.h"
#include "host/topology/face.h"

// Each borrows its kernel entity. The boxes of edges and faces are in the body's own frame.

class MABHLRVertexTOLM final : public NOXMABHLRVertex {
 public:
  MABHLRVertexTOLM(const VERTEX& vertex, NOXMABHLRContainer* container, const NOXMABHLRTransformation* transformation);

  int GetIdentity() const override;
  NOXMABMathPoint GetPoint() const override { return point_; }
  NOXMABMathBox GetBox() const override;
  void AddToBox(NOXMABMathBox& box) const { box.AddPoint(point_); }

 private:
  const VERTEX& vertex_;
  NOXMABMathPoint point_;
};

/// Always runs along its curve: a reversed kernel edge has its ends and its parameters the other way round.
class MABHLREdgeTOLM final : public NOXMABHLREdgeExact {
 public:
  MABHLREdgeTOLM(EDGE& edge, int entityId, NOXMABHLRContainer* container, NOXMABHLRVertex* start, NOXMABHLRVertex* end,
                 NOXMABHLRCurve& curve);

  int GetIdentity() const override;
  NOXMABMathBox GetBox() const override;
  /// An `EDGE`.
  void* GetKernelEdge() const override { return &edge_; }

  NOXMABCrvParam GetStartParam() const override { return startParam_; }
  NOXMABCrvParam GetEndParam() const override { return endParam_; }
  void SetStartParam(const NOXMABCrvParam& t) { startParam_ = t; }
  void SetEndParam(const NOXMABCrvParam& t) { endParam_ = t; }
  bool EvalOnFace(const NOXMABCrvParam& t, const NOXMABHLRFace& face, NOXMABSurParam& uv) const override;

  /// Whether this is a cut that pre-processing made across a face. Such an edge is not drawn.
  bool IsHidden() const { return isHidden_; }
  void SetHidden(bool isHidden) { isHidden_ = isHidden; }

  /// An edge is smooth when, at its middle, the cosine between the normals of its first two faces exceeds the smooth
  /// cosine. While that is above 0.99999, as it is at first, edges stay undecided.
  void ComputeSmoothness() override;
  /// For the whole process, without a lock: do not change it during a computation.
  static void SetSmoothCosine(double cosine) { smoothCosine_ = cosine; }

 private:
  static inline constinit double smoothCosine_ = 1;

  EDGE& edge_;
  NOXMABCrvParam startParam_;
  NOXMABCrvParam endParam_;
  bool isHidden_ = false;
};

class MABHLRFaceTOLM final : public NOXMABHLRFaceExact {
 public:
  explicit MABHLRFaceTOLM(FACE& face) : face_(face) {}

  int GetIdentity() const override;
  NOXMABMathBox GetBox() const override;
  /// A `FACE`.
  void* GetKernelFace() const override { return &face_; }

 private:
  FACE& face_;
};

/// The kernel entity behind one of the binding's faces or edges; null for null and for a temporary edge.
inline FACE* KernelFaceOf(const NOXMABHLRFace* face) {
  return face != nullptr ? static_cast<FACE*>(face->GetKernelFace()) : nullptr;
}
inline EDGE* KernelEdgeOf(const NOXMABHLREdge* edge) {
  return edge != nullptr ? static_cast<EDGE*>(edge->GetKernelEdge()) : nullptr;
}
