#pragma once

#include "hlr/motor/records/forward.h"
#include "hlr/motor/records/pools.h"
#include "math/geometry/parameters/curve_param.h"
#include "math/geometry/parameters/surface_param.h"
#include "math/geometry/vectors/vector.h"
#include "math/geometry/vectors/vector_2d.h"

/// One use of a stretch in a loop. The face lies to its left. "Start" and "end" are meant in the order of the loop.
struct NOXcCosedge : ModelRecord<NOXcCosedge> {
  /// Becomes the first of the stretch's cosedges, and is in no ring yet.
  NOXcCosedge(NOXcSloop* loop, NOXcSedge& stretch, int sense, NOXMABHLRPCurve* pcurve);

  bool RunsForward() const { return sense > 0; }

  // Defined in stretch.h.
  inline NOXcNode* GetStartNode() const;
  inline NOXcNode* GetEndNode() const;
  inline const NOXMABCrvParam& StartParam() const;
  inline const NOXMABCrvParam& EndParam() const;
  inline NOXcMedge* FirstPiece() const;

  // Defined in region.h. Null while the cosedge has no loop, or the loop no region.
  inline NOXcSface* Region() const;
  inline NOXcHface* Face() const;

  /// Makes `following` the next cosedge of the ring.
  void LinkTo(NOXcCosedge& following) {
    next = &following;
    following.previous = this;
  }

  /// The cosedge before this one in the ring, across any pole.
  const NOXcCosedge* PreviousWithPCurve() const {
    const NOXcCosedge* before = previous;
    while (before && before != this && !before->pcurve) before = before->previous;
    return before;
  }

  /// Gives `laterPart`, just split off this cosedge's stretch, its cosedge in the same ring.
  void InsertSplit(NOXcSedge& laterPart);

  /// Where the stretch's point at `param` lies on the face. At a pole it is interpolated between the neighbours.
  NOXMABSurParam GetSurfaceParam(const NOXMABCrvParam& param) const;

  /// The pcurve's own point, never clamped into the region's box. The cosedge must have a pcurve.
  NOXMABSurParam PCurvePoint(const NOXMABCrvParam& param) const;

  /// The surface's normal, whatever the face's sense.
  NOXMABMathVector GetNormal(const NOXMABCrvParam& param) const;

  /// The unit vector, tangent to the face and across the edge, that points into the face.
  NOXMABMathVector SideDirection(const NOXMABCrvParam& param, const NOXMABSurParam& uv) const;
  NOXMABMathVector SideDirectionAtParam(const NOXMABCrvParam& param) const {
    return SideDirection(param, PCurvePoint(param));
  }

  /// The side direction as a unit direction of the parameter plane, or zero.
  NOXMABMath2DVector SideInParams(const NOXMABCrvParam& param) const;

  NOXcSedge* stretch;
  NOXcCosedge* nextOfStretch;
  NOXcCosedge* next = nullptr;
  NOXcCosedge* previous = nullptr;
  NOXcSloop* loop;
  NOXMABHLRPCurve* pcurve;  ///< Null at a pole.
  int sense;                ///< 1 along the stretch, -1 against it.
  bool onGeneralSurface = false;
};
