#pragma once

#include <vector>

#include "PublicInterfaces/chain_links.h"
#include "PublicInterfaces/entity_tavik.h"
#include "PublicInterfaces/tavik_occ.h"
#include "PublicInterfaces/tavik_segment.h"
#include "host/math/box.h"

class CURVE;
class EDGE;
class FACE;
class TolmOptions;

/// One result of a computation: a stretch of an edge or a silhouette that is wholly visible or wholly hidden.
///
/// It owns its segments, and only refers to the curve, edge, face and body that it came from: lose it before them.
class TAVIK_EXPORT TAVIK_EDGE : public ENTITY_TAVIK, public ChainLinks<TAVIK_EDGE> {
  TOLM_ENTITY_PROTOCOL(TAVIK_EDGE, ENTITY_TAVIK)

 public:
  /// The view of the latest computation; `projection_type` is its perspective flag.
  static NOXposition eye;
  static NOXposition target;
  static int projection_type;

  TAVIK_EDGE() = default;
  /// Takes the chain of segments over, copies the points (three floats each) and takes a use of the occurrence.
  /// Without `keepReferences` a file holds neither curve, body nor face.
  TAVIK_EDGE(CURVE* curve, BODY* body, FACE* face, TAVIK_SEGMENT* segments, const float* points, int pointCount,
             int sense, EDGE* edge, TAVIK_OCC* occurrence = nullptr, bool keepReferences = true);
  /// A result of its own, in no chain and without a silhouette edge. Its segments are new, and in reverse order.
  TAVIK_EDGE(const TAVIK_EDGE& other);
  TAVIK_EDGE& operator=(const TAVIK_EDGE&) = default;
  TAVIK_EDGE& operator=(TAVIK_EDGE&&) = default;

  /// The polyline: x, y and z of each point in model space, placed but not projected.
  /// A restored result has one only if it has no curve.
  const float* GetTabPoint() const { return points_.data(); }
  int GetNPoints() const { return static_cast<int>(points_.size() / 3); }
  /// Float number `index`, from 0 to 3 `GetNPoints` - 1.
  float GetVal(int index) const { return points_[index]; }
  /// The box of the points; at the origin when there are none.
  const NOXbox& GetBox() const { return box_; }

  /// The head of the chain. A computed result has one segment, which tells its visibility.
  TAVIK_SEGMENT* GetSegment() const { return segments_; }
  /// Adds the segments, from the head on.
  void GetSegmentList(ENTITY_LIST& segments) const;
  /// Writes the bounds that `SetBounds` gave, which are not saved and are 0 at first. Answers 1.
  int GetParam(double& start, double& end) const;
  /// As it was given; 0 for a computed result, whose segments and points run along its curve.
  int GetSense() const { return sense_; }

  /// The caller's edge, as it was before the library split it. Null for a silhouette.
  EDGE* GetEdge() const { return edge_; }
  /// A face of that edge, or the face whose silhouette this is. Null for an edge of a wire.
  FACE* GetFace() const { return face_; }
  BODY* GetBody() const { return body_; }
  /// Null unless the computation was over occurrences.
  TAVIK_OCC* GetOccurrence() const { return occurrence_; }

  /// The curve of the edge, in the frame of its body. Null for a silhouette.
  CURVE* GetCurveInt() const { return curve_; }
  /// The curve of the edge. For a silhouette, the first call makes one, in the frame of the body (before any
  /// occurrence's placement), and keeps it in the silhouette edge for later calls: the kernel's silhouette of the face
  /// in the latest computation's view when one runs through the first, middle and last point of the polyline, else a
  /// line or a spline through the polyline. The head segment's interval then becomes the stretch of that curve that
  /// the result covers. Null for a result of no size, a closed polyline that no silhouette matches, or a kernel
  /// failure on the way.
  CURVE* GetCurve(TolmOptions* options = nullptr);
  /// The edge whose curve `GetCurve` made, which the result owns; null before.
  EDGE* get_silhouette() const { return silhouette_; }
  /// Turns a kernel edge round as `reverse_edge` does, in an API frame of its own: an attribute that refuses leaves the
  /// edge as it was, and the error goes no further.
  static void reverse_kernel_edge(EDGE* edge);

  void SetBounds(double start, double end);
  void set_curve(CURVE* curve) { change(curve_, curve); }
  void set_face(FACE* face) { change(face_, face); }
  void set_edge(EDGE* edge) { change(edge_, edge); }
  void set_body(BODY* body) { change(body_, body); }
  void set_occurrence(TAVIK_OCC* occurrence) { change_use(occurrence_, occurrence); }
  /// Each takes the new one over, and hands the old one back to the caller's care.
  void set_segment(TAVIK_SEGMENT* segments) { change(segments_, segments); }
  void set_silhouette(EDGE* silhouette) { change(silhouette_, silhouette); }

  /// Loses all that the result owns, and gives up its curve, its points and its use of the occurrence.
  void clean();

  /// Cleans the result and takes it out of its chain first.
  void lose() override;
  bool savable() const override;
  bool is_deepcopyable() const override { return false; }
  void visit_fields(EntityFields& fields) override;
  void fix_common() override;
  bool is_consistent() const override;
  void debug_ent(std::FILE* file) const override;

 private:
  void copy_common() override { ownedEntities_.clear(); }
  void visit_points(EntityFields& fields);

  CURVE* curve_ = nullptr;
  EDGE* edge_ = nullptr;
  BODY* body_ = nullptr;
  FACE* face_ = nullptr;
  TAVIK_OCC* occurrence_ = nullptr;
  TAVIK_SEGMENT* segments_ = nullptr;
  std::vector<float> points_;
  double start_ = 0;
  double end_ = 0;
  int sense_ = 0;
  bool keepReferences_ = true;
  ENTITY_LIST ownedEntities_;
  NOXbox box_{NOXposition()};
  EDGE* silhouette_ = nullptr;
};
TOLM_DECLARE_ENTITY(TAVIK_EDGE);
