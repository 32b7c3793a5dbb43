#pragma once

#include "hlr/framework/compute/internal_motor.h"
#include "hlr/motor/records/records.h"

/// The motor's picture of the scene for one run. It owns the lists; the records live in the motor's pools.
class NOXcHmodel {
 public:
  /// A curve is reported with this many points for each of its pieces.
  static constexpr int kPointsPerPiece = 4;
  static constexpr double kMostPiecesOfCurve = 1e6;

  /// Makes the records of all entities, but for the faces and edges that the filter leaves out.
  void Build(NOXMABHLRContainerEntity& scene, const NOXMABHLRMotorCallbacks& callbacks);

  /// The one record of a vertex or an edge, made when first asked for. Null for null.
  NOXcNode* GetNode(NOXMABHLRVertex* vertex);
  NOXcHedge* GetHedge(NOXMABHLREdge* edge);
  NOXcNode& NewNode(NOXMABHLRVertex* vertex, const NOXMABMathPoint& point, NodeKind kind);

  Chain<NOXcEntity> Entities() const { return Chain(entities.first); }
  Chain<NOXcHedge> Edges() const { return Chain(edges.first); }
  Chain<NOXcNode> Nodes() const { return Chain(nodes.first); }
  Chain<NOXcHface> Faces() const { return Chain(faces.first); }

  template <class Visit>
  void ForEachStretch(Visit visit) const {
    for (NOXcHedge& edge : Edges()) {
      for (NOXcSedge& stretch : edge.Stretches()) visit(stretch);
    }
  }

  template <class Visit>
  void ForEachRegion(Visit visit) const {
    for (NOXcHface& face : Faces()) {
      for (NOXcSface& region : face.Regions()) visit(region);
    }
  }

  /// Whether every edge that has a face has exactly two.
  bool IsManifold() const;

  void MarkContourNodes();

  /// Puts the nearest face first.
  void SortFacesByDepth();

  /// Drops the silhouettes of `face`, which must be the last edges made.
  void CutHedgeList(const NOXcHface& face);

  /// Closes each gap that the face's outer loop has in the parameter plane with a stretch that has no owner.
  void ClosePoleGaps(NOXcHface& face);

  AppendList<NOXcEntity> entities;
  AppendList<NOXcHedge> edges;
  AppendList<NOXcNode> nodes;
  AppendList<NOXcHface> faces;
};
