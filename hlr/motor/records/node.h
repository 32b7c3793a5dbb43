#pragma once

#include <cstdint>

#include "hlr/motor/records/chain.h"
#include "hlr/motor/records/forward.h"
#include "hlr/motor/records/pools.h"
#include "math/geometry/vectors/vector.h"

/// The order matters: tests ask for "below a pole" and for "a cusp or above".
enum class NodeKind : std::uint8_t {
  kVertex,
  kOnOwnEdge,    ///< Found lying on another edge of its own entity.
  kPole,         ///< Both ends of a stretch without an owner.
  kInterior,     ///< Made inside an edge or a face, or a vertex on a contour.
  kOpenCusp,     ///< A break-point of a silhouette that its own face does not hide.
  kCoveredCusp,  ///< A break-point behind a fold of its own face.
  kContact,      ///< Where two edges touch in space.
};

/// What is known of the stretches that meet at a node.
enum class EdgeStateCache : std::int8_t {
  kUnknown,
  kAllDecided,
  kNearOutline,  ///< The node was classified right on a face's outline, so its count deserves little trust.
};

struct NOXcSedgeToNode : ModelRecord<NOXcSedgeToNode> {
  NOXcSedgeToNode(NOXcSedge& stretch, NOXcSedgeToNode* next) : stretch(&stretch), next(next) {}

  NOXcSedge* stretch;
  NOXcSedgeToNode* next;
};

struct NOXcSfaceHiddingTheNode : ModelRecord<NOXcSfaceHiddingTheNode> {
  NOXcSfaceHiddingTheNode(NOXcSface& region, NOXcSfaceHiddingTheNode* next) : region(&region), next(next) {}

  NOXcSface* region;
  NOXcSfaceHiddingTheNode* next;
};

/// A point at which stretches end.
struct NOXcNode : ModelRecord<NOXcNode> {
  static constexpr std::uint8_t kNotFiled = 0xFF;

  /// Made through `NOXcHmodel::NewNode`.
  NOXcNode(NOXMABHLRVertex* vertex, const NOXMABMathPoint& point, NodeKind kind)
      : point(point), vertex(vertex), kind(kind) {}

  /// Whether the points are one object or closer than `tolerance`.
  static bool SamePoint(const NOXMABMathPoint& a, const NOXMABMathPoint& b, double tolerance) {
    return &a == &b || a.SquareDistanceTo(b) < Square(tolerance);
  }

  /// Empty until the silhouette stage has ended.
  Chain<NOXcSedgeToNode> Links() const { return Chain(firstLink); }
  void Link(NOXcSedge& stretch) { firstLink = new NOXcSedgeToNode(stretch, firstLink); }

  bool IsCusp() const { return kind == NodeKind::kOpenCusp || kind == NodeKind::kCoveredCusp; }
  bool IsContact() const { return kind == NodeKind::kContact; }

  /// Whether a stretch here may still need the node's count.
  bool HasUnstatedEdge();
  bool RemoveHidingFace(const NOXcSface& region);
  void ClearHidingFaces();

  /// Hands all stretches that end here over to `target`.
  void MergeInto(NOXcNode& target);

  bool IsOnFace(const NOXcHface& face) const;
  bool IsOnLoop(const NOXcSface& region) const;
  /// Whether a silhouette of the face ends here.
  bool IsOnEdge(const NOXcHface& face) const;

  NOXMABMathPoint point;
  NOXMABHLRVertex* vertex;
  NOXcNode* next = nullptr;
  NOXcSedgeToNode* firstLink = nullptr;
  NOXcSfaceHiddingTheNode* firstHider = nullptr;  ///< Regions already counted in `hidingCount`.
  int hidingCount = 0;                            ///< Layers of faces between the node and the eye.
  NodeKind kind;
  EdgeStateCache edgeStates = EdgeStateCache::kUnknown;
  std::uint8_t subCellX = kNotFiled;  ///< Place within its grid cell.
  std::uint8_t subCellY = kNotFiled;
};
