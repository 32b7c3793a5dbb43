#pragma once

#include <cstdint>

#include "hlr/framework/geometry/curve.h"
#include "hlr/framework/topology/edge.h"
#include "hlr/motor/records/stretch.h"

enum class GeometryClass : std::uint8_t { kStraight, kPlanar, kGeneral, kCircle };

/// A "drawable" edge winds along a long general face, as a thread or a coil does, and gets a pass of its own.
enum class Drawability : std::uint8_t { kUndecided, kDrawable, kNotDrawable };

/// An edge of the scene or a silhouette: a chain of stretches and, in the end, a chain of segments.
struct NOXcHedge : ModelRecord<NOXcHedge> {
  /// Joins the current model with one stretch, which has no pieces yet. `silhouetteOf` is null for an ordinary edge.
  NOXcHedge(NOXcHface* silhouetteOf, NOXMABHLREdge& edge, NOXcNode* startNode, NOXcNode* endNode,
            const NOXMABCrvParam& start, const NOXMABCrvParam& end);

  Chain<NOXcSedge> Stretches() const { return Chain(firstStretch); }
  NOXMABHLRCurve* Curve() const { return edge->GetCurve(); }
  bool IsSilhouette() const { return silhouetteFace != nullptr; }
  bool IsStraight() const { return geometry == GeometryClass::kStraight; }

  /// The point of the edge's curve; raises the internal error when there is no curve.
  NOXMABMathPoint PointAt(const NOXMABCrvParam& param) const;

  /// The unit tangent in the direction in which the stretches run.
  NOXMABMathVector TangentAt(const NOXMABCrvParam& param) const;

  /// Whether a straight edge projects to a point.
  bool IsSeenEndOn() const;
  bool FacesAreTangent() const;

  /// 0 when the edge is not drawable, else the strength for `CutFaceBand`. The answer outlives the run.
  int IsDrawable();

  /// Cuts the long band between this edge's two faces into strips, or else refines the edge's pieces.
  void CutFaceBand(int strength);

  /// Whether a drawable edge is a coil seen along its axis: a circle in the view, yet deep.
  bool DepthFitTest();

  void ClassifyGeometry();
  void ChooseReferenceFace();

  NOXcEntity* entity;
  NOXcHface* silhouetteFace;
  NOXMABHLREdge* edge;
  NOXcHedge* next = nullptr;
  NOXcSedge* firstStretch = nullptr;
  NOXcSegment* firstSegment = nullptr;
  NOXMABHLRPCurve* referencePCurve = nullptr;  ///< On the adjacent general face with the most patches.
  float paramTolerance = 0;                    ///< `Tol` as a step of the curve's parameter; set with the pieces.
  /// Of a traced silhouette, in model units: how far the true contour may lie beside the traced curve.
  float traceStray = 0;
  GeometryClass geometry = GeometryClass::kStraight;
  Drawability drawability = Drawability::kUndecided;
  bool runsBackwards = false;  ///< The end parameter does not lie after the start parameter.
  bool boundsSolid = false;
  bool bordersBand = false;  ///< `CutFaceBand` has dealt with the band along this edge.
  bool auxiliary = false;    ///< A rung between two strips of one face; never reported.
};

/// Links a face to one of its silhouettes.
struct NOXcSilHedge : ModelRecord<NOXcSilHedge> {
  NOXcSilHedge(NOXcHedge& edge, NOXcSilHedge* next) : edge(&edge), next(next) {}

  NOXcHedge* edge;
  NOXcSilHedge* next;
};

inline double NOXcSedge::ParamTolerance() const { return owner ? owner->paramTolerance : NOXcTolerances::ParamTol; }
inline bool NOXcSedge::IsSilhouette() const { return owner && owner->IsSilhouette(); }
inline bool NOXcMedge::IsCurved() const { return stretch->owner && !stretch->owner->IsStraight(); }

inline bool NOXcSedge::IsOfOtherEntity(const NOXcSedge& other) const {
  return owner && other.owner && owner->entity != other.owner->entity;
}
