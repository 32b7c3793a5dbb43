#pragma once

#include <cstdint>
#include <optional>

#include "hlr/motor/records/loop.h"
#include "math/geometry/parameters/surface_limits.h"

class HoleIndex;

/// Where a parameter lies with respect to a box or a region of the parameter plane.
enum class Containment : std::int8_t { kOutside = -1, kOnBorder = 0, kInside = 1 };

/// Which corners of a small box about a point the outline of a region passes. Beyond an unmarked corner, the rest of
/// the point's grid cell is outside the region too.
struct OutlineCorners {
  bool topRight = false;
  bool bottomRight = false;
  bool topLeft = false;
  bool bottomLeft = false;
};

/// Where a point lies in the view with respect to the outline of a region.
struct ViewPosition {
  int layers = 0;                         ///< How often the region covers the point; 0 outside or undecided.
  NOXcSedge* boundary = nullptr;          ///< A stretch of the outline on which a node lies.
  bool undecided = false;                 ///< The rays gave contradictory counts.
  bool boundaryInFront = false;           ///< That stretch passes between the point and the eye.
  std::optional<OutlineCorners> corners;  ///< Only for a node, and only when they tell something.
};

/// A part of a face that is turned wholly towards the eye or wholly away from it.
struct NOXcSface : ModelRecord<NOXcSface> {
  struct BoundaryPoint {
    NOXcCosedge* cosedge;
    NOXMABCrvParam param;
  };

  /// Becomes the first of the face's regions.
  explicit NOXcSface(NOXcHface& face);

  /// The outer loop comes first.
  Chain<NOXcSloop> Loops() const { return Chain(firstLoop); }

  /// Makes the loop the second one, or the first when there is none. Overwrites its `next`.
  void AddLoop(NOXcSloop& loop);

  void SetFacing(int sign) { facing = workingFacing = static_cast<std::int8_t>(sign); }
  bool CanHide() const { return facing != 0 && !covered; }

  /// Notes that `hider` covers this region and everything on its loops.
  void MarkHiddenNodes(NOXcSface& hider);

  /// Positive when this is the half of its quadric that is nearer to the eye.
  int ContourSign() const;
  /// Whether the region spans most of a face that is drawn on a strip grid, and so may cover itself.
  bool IsLargeGrid() const;

  // In the view.

  /// How often this region covers the whole box of `other`: 0 when it covers none of it, or when that cannot be told.
  int LayersOverBoxOf(const NOXcSface& other) const;
  /// `holes`, when given, must be this region's.
  ViewPosition PointPosition(const ViewRecord& point, double tolerance, const HoleIndex* holes = nullptr) const;

  // In the parameter plane.

  Containment InParamBox(const NOXMABSurParam& uv) const;
  Containment ClassifyPoint(const NOXMABSurParam& uv) const;
  std::optional<BoundaryPoint> FindBoundaryPoint(const NOXMABSurParam& uv) const;
  NOXMABSurParam ParamOfEdgePoint(const NOXcNode& node) const;
  /// The parameter of the start of the boundary piece that is nearest to `point` in space.
  NOXMABSurParam NearestPiece(const NOXMABMathPoint& point) const;
  NOXMABSurParam ParamOnEdge(const NOXcSedge& stretch, const NOXMABCrvParam& param) const;
  NOXMABSurParam ParamOnEdgeAt(const NOXcSedge& stretch, double globalParam) const;

  NOXMABMathBoxf box;  ///< In the view, of the outline's pieces.
  /// In the view: how far beyond `box` the true contour of a traced silhouette on the outline may reach.
  float outlineReach = 0;
  NOXMABSurLimits paramBox;
  NOXcSface* next;
  NOXcHface* face;
  NOXcSloop* firstLoop = nullptr;
  NOXcHdSface* classifier = nullptr;  ///< During the hidden-line pass, for a region that can hide.
  NOXcSface* lastPartner = nullptr;   ///< The region that the hidden-line pass last tested this one against.
  std::uint16_t sampleCountU = 0;     ///< Of the classifier's sample grid; 0 until chosen, kept for later classifiers.
  std::uint16_t sampleCountV = 0;
  std::int8_t facing = 0;         ///< 1 towards the eye, -1 away; 0 edge-on, or the back of a solid.
  std::int8_t workingFacing = 0;  ///< The same, but it keeps the -1 on the back of a solid.
  bool covered = false;           ///< A nearer region hides all of it.
};

inline NOXcSface* NOXcCosedge::Region() const { return loop ? loop->region : nullptr; }
inline NOXcHface* NOXcCosedge::Face() const { return Region() ? Region()->face : nullptr; }
