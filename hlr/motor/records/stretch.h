#pragma once

#include <cstdint>
#include <optional>

#include "hlr/motor/records/box.h"
#include "hlr/motor/records/chain.h"
#include "hlr/motor/records/cosedge.h"
#include "hlr/motor/records/node.h"
#include "hlr/motor/records/piece.h"
#include "hlr/motor/records/pools.h"
#include "math/geometry/parameters/curve_param.h"
#include "math/geometry/parameters/surface_param.h"

/// What is known of a stretch before counts are walked along it. Its numbers are those of `PartVisibility`, which the
/// report passes on unchanged.
enum class StretchState : std::uint8_t {
  kUndecided = 0,
  kHidden = 1,
  kSeenEndOn = 2,
  kBehindEdgeOnFace = 3,  ///< On or behind a face that is seen edge-on, so under another line of the drawing.
  kBetweenTangentFaces = 4,
};

/// A place on a stretch where the number of faces that hide it may change.
struct NOXcJump : ModelRecord<NOXcJump> {
  NOXcJump(const NOXMABCrvParam& param, NOXcMedge* crossingPiece, const NOXMABCrvParam& otherParam)
      : param(param), otherParam(otherParam), crossingPiece(crossingPiece) {}

  NOXMABCrvParam param;
  NOXMABCrvParam otherParam;  ///< On the edge of the crossing piece.
  NOXcJump* next = nullptr;
  NOXcMedge* crossingPiece;  ///< Of the contour in front; null for a jump at a node.
};

/// The span of an edge between two nodes.
struct NOXcSedge : ModelRecord<NOXcSedge> {
  struct Split {
    NOXcNode* node = nullptr;  ///< At the parameter: the one given, an end node or a new one. Null when there is none.
    bool nodeIsNew = false;
    bool divided = false;  ///< Whether `next` is now the part beyond the parameter.
  };

  /// A region that two stretches both bound, with their cosedges on it in the order of the loop.
  struct SharedRegion {
    NOXcSface* region = nullptr;
    NOXcCosedge* preceding = nullptr;
    NOXcCosedge* following = nullptr;
  };

  /// How two stretches that meet at a node lie in the view.
  struct Turn {
    int sign = 0;  ///< 1 when the other leaves the node counter-clockwise of this one, -1 clockwise.
    int side = 0;  ///< Where they leave tangent to each other: 1 the same way, -1 opposite ways. Otherwise 0.
  };

  /// Without an owner the stretch closes the gap of a loop at a pole: a line in (u, v), a point in space.
  explicit NOXcSedge(NOXcHedge* owner);

  Chain<NOXcCosedge, &NOXcCosedge::nextOfStretch> Cosedges() const {
    return Chain<NOXcCosedge, &NOXcCosedge::nextOfStretch>(firstCosedge);
  }
  Chain<NOXcMedge> Pieces() const { return Chain(firstPiece); }
  Chain<NOXcJump> Jumps() const { return Chain(firstJump); }

  bool IsUndecided() const { return state == StretchState::kUndecided; }
  bool IsUnderOtherLine() const {
    return state == StretchState::kSeenEndOn || state == StretchState::kBehindEdgeOnFace;
  }
  bool EndsAtContact() const { return startNode->IsContact() || endNode->IsContact(); }
  NOXMABCrvParam ParamAtRatio(double ratio) const { return ParamBetween(ratio, startParam, endParam); }
  NOXMABCrvParam Midpoint() const { return ParamAtRatio(0.5); }

  /// The start parameter when `node` is the start node, else the end parameter.
  const NOXMABCrvParam& ParamAt(const NOXcNode& node) const { return &node == startNode ? startParam : endParam; }

  /// The unit tangent at `param` that points away from `node`, one of the two ends.
  NOXMABMathVector TangentAwayFrom(const NOXcNode& node, const NOXMABCrvParam& param) const;
  NOXMABMathVector TangentAwayFrom(const NOXcNode& node) const { return TangentAwayFrom(node, ParamAt(node)); }

  /// The point of the owner's curve, or the pole.
  NOXMABMathPoint PointAt(const NOXMABCrvParam& param) const;

  // Defined in edge.h.
  inline double ParamTolerance() const;
  inline bool IsSilhouette() const;
  inline bool IsStripSilhouette() const;  ///< Defined in face.h.
  inline bool IsOfOtherEntity(const NOXcSedge& other) const;

  // Pieces.

  /// Subdivides the stretch and answers the count from which the curve's discretisation is taken.
  int BuildPieces();
  /// Subdivides one piece, and sets the owner's parametric tolerance.
  void MakePieces(NOXcMedge& piece);
  void ProjectPieces();
  const NOXMABMathBoxf& ComputeBox();
  double TotalLength() const;

  // Changes.

  /// Divides the stretch, its pieces, jumps and cosedges at `param`, putting `node` there when one is given.
  /// Nothing is divided within the parametric tolerance of an end, or outside the stretch.
  Split SplitAt(const NOXMABCrvParam& param, NOXcNode* node = nullptr);

  /// Records a jump in order along the stretch, unless it repeats one or an end node's count already holds it.
  bool AddJump(const NOXMABCrvParam& param, NOXcMedge* crossingPiece, const NOXMABCrvParam& otherParam);

  /// The link to the first jump that lies beyond `param`.
  NOXcJump*& JumpsBeyond(const NOXMABCrvParam& param);

  /// Notes that `hider` covers the whole stretch.
  void MarkEndNodesHidden(NOXcSface& hider);

  // Faces along the stretch.

  NOXcCosedge* FindCosedgeOnFace(const NOXcHface& face) const;
  NOXcCosedge* FindCosedgeOnLoop(const NOXcSface& region) const;
  bool IsOnFaceOf(const NOXMABHLRSurface* surface) const;

  /// Layers of faces on the left of the stretch in the view, less those on its right. Non-zero on a contour.
  /// Covered regions are left out, as they are in the counts of the nodes.
  int ContourSum() const;
  /// The same over the working facing, blind to mirroring; 1 as soon as one of the regions has none.
  int ContourSumSecondField() const;

  // Predicates in the view.

  /// Prefers a region that faces the eye.
  SharedRegion CommonFace(const NOXcSedge& other) const;
  /// Whether the two can cross in the view at all, and so need a crossing test.
  bool Adjacent(const NOXcSedge& other) const;
  bool SameEnds(const NOXcSedge& other) const;
  /// Whether both are silhouettes of coincident surfaces of two entities, traced apart between the same two nodes.
  /// They are one line in the view, so they neither cross nor make a corner.
  bool IsTracedTwinOf(const NOXcSedge& other) const;
  /// Whether the two are stretches of two entities between the same two nodes that lie on one another: edges of
  /// faces that touch along them, or such silhouettes.
  bool IsTwinOf(const NOXcSedge& other) const;
  /// How the stretch of `other` leaves `node` in the view beside this one. Where the two leave along one tangent, both
  /// are followed away from the node until they part.
  Turn TurnTowards(const NOXcCosedge& other, const NOXcNode& node) const;
  /// Whether the stretch leaves `node` into the corner, in the view, that `cosedge` makes with its predecessor.
  bool CrossesFaceBoundary(const NOXcNode& node, const NOXcCosedge& cosedge) const;
  /// Whether the stretch leaves `node`, which lies on the region's face at `uv`, on that face's far side.
  bool LeavesOnFarSide(const NOXcSface& region, const NOXMABSurParam& uv, const NOXcNode& node) const;
  /// The parameter at which `point` lies on the stretch in space, if it does.
  std::optional<NOXMABCrvParam> CrossEdge(const NOXMABMathPoint& point, double tolerance) const;

  NOXMABMathPoint projectedEnd;  ///< View x, view y and depth of the end node.
  NOXMABCrvParam startParam;
  NOXMABCrvParam endParam;
  NOXMABMathBoxf* box;  ///< In the view. Dies before the segments are made.
  NOXcSedge* next = nullptr;
  NOXcHedge* owner;
  NOXcCosedge* firstCosedge = nullptr;
  NOXcNode* startNode = nullptr;
  NOXcNode* endNode = nullptr;
  NOXcMedge* firstPiece = nullptr;  ///< Pieces die before the results are reported.
  NOXcMedge* lastPiece = nullptr;
  NOXcJump* firstJump = nullptr;
  StretchState state = StretchState::kUndecided;
  bool straight = false;  ///< The curve is described as a line, which is more than the owner's class says.
};

inline NOXcNode* NOXcCosedge::GetStartNode() const { return RunsForward() ? stretch->startNode : stretch->endNode; }
inline NOXcNode* NOXcCosedge::GetEndNode() const { return RunsForward() ? stretch->endNode : stretch->startNode; }
inline NOXcMedge* NOXcCosedge::FirstPiece() const { return RunsForward() ? stretch->firstPiece : stretch->lastPiece; }

inline const NOXMABCrvParam& NOXcCosedge::StartParam() const {
  return RunsForward() ? stretch->startParam : stretch->endParam;
}

inline const NOXMABCrvParam& NOXcCosedge::EndParam() const {
  return RunsForward() ? stretch->endParam : stretch->startParam;
}

inline const NOXMABMathPoint& NOXcMedge::GetEnd() const { return next ? next->point : stretch->endNode->point; }
inline const NOXMABCrvParam& NOXcMedge::GetEndParam() const { return next ? next->param : stretch->endParam; }
inline const NOXMABMathPoint& NOXcMedge::ViewEnd() const { return next ? next->viewStart : stretch->projectedEnd; }
inline NOXMABCrvParam NOXcMedge::ParamAtRatio(double ratio) const { return ParamBetween(ratio, param, GetEndParam()); }
inline double NOXcMedge::SquareLength() const { return point.SquareDistanceTo(GetEnd()); }
inline double NOXcMedge::Length() const { return std::sqrt(SquareLength()); }
