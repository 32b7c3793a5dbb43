#pragma once

#include <vector>

#include "host/pcurves/face_chart.h"
#include "host/pcurves/loop_queries.h"

/// One stretch of a loop in the parameter plane: the pcurve of a coedge, or a bridge along a pole between two of them.
struct TrackArc {
  COEDGE* coedge;  ///< For a bridge, the one that follows.
  pcurve track;
  bool isBridge = false;
  bool isStored = false;  ///< Whether the coedge has this very pcurve.
};

/// A ring of coedges as an unbroken line in the parameter plane. It changes nothing in the model until `store`.
class LoopTrack {
 public:
  /// Takes the coedges' pcurves, or makes them, and moves each by whole periods to meet the one before.
  /// The chart outlives the track.
  LoopTrack(const FaceChart& chart, const LOOP& loop);

  const FaceChart& chart() const { return *chart_; }
  LOOP* loop() const { return loop_; }
  const std::vector<TrackArc>& arcs() const { return arcs_; }
  /// The whole periods from the start of the line to its end.
  const NOXpar_vec& winding() const { return winding_; }

  loop_type type() const { return type_; }
  bool winds() const { return type_ == loop_type::kWindsU || type_ == loop_type::kWindsV; }
  /// For a loop that winds: the parameter round whose period it runs, and whether the face lies at higher values of
  /// the other one.
  par_axis winding_axis() const { return type_ == loop_type::kWindsU ? par_axis::kU : par_axis::kV; }
  bool is_lower_rim() const;
  NOXpar_box box() const;

  void shift(const NOXpar_vec& by);
  /// Gives the coedges their pcurves.
  void store() const;

 private:
  void append(TrackArc arc);
  void skirt_pole(COEDGE* apex);
  NOXpar_vec join_to(const TrackArc& next);
  double angle_at_pole(const Pole& pole, const pcurve& arriving, const pcurve& leaving) const;
  loop_type classify() const;

  const FaceChart* chart_;
  LOOP* loop_;
  std::vector<TrackArc> arcs_;
  NOXpar_vec winding_;
  loop_type type_;
};

/// A pcurve, followed away from a corner.
struct CornerLeg {
  const pcurve& track;
  double corner;
  double away;  ///< A parameter further along, in either direction.
};

/// The sine of the angle by which a loop turns anticlockwise at a corner. It is taken between short chords of equal
/// length, so that it has the right sign also where the legs are tangent. `gap` leads from one leg's end to the
/// other's.
double turn_at_corner(const CornerLeg& back, const CornerLeg& onward, const NOXpar_vec& gap = {});
