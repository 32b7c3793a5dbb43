#pragma once

#include <vector>

#include "host/pcurves/loop_track.h"

/// A point of a loop at which an isoparameter line, run towards higher parameters, enters or leaves the face.
struct Contact {
  COEDGE* coedge;
  double t;       ///< The coedge's parameter.
  double along;   ///< The parameter that runs along the line, in any period.
  double offset;  ///< How far the point lies beside the line, which it may within the face's tolerance.
  bool enters;
};

/// How a loop rises and falls in one parameter: all that is needed to meet it with lines on which that is constant.
class LoopProfile {
 public:
  struct Meeting {
    /// In the loop's order. A loop that only touches a line that runs through the face leaves and enters there.
    std::vector<Contact> contacts;
    bool touches = false;  ///< Whether any point of the loop lies on the line.
  };

  /// The loop outlives the profile.
  LoopProfile(const LoopTrack& loop, par_axis axis);

  /// Meets the line at `value`, in every period. What runs along the line within the tolerance counts as one point.
  Meeting meet(double value) const;
  /// A point at which the parameter is least. The loop is not empty.
  NOXpar_pos lowest_point() const;

 private:
  /// The start of a stretch over which the parameter is monotonic.
  struct Station {
    const TrackArc* arc;
    double t;
    double nextT;
    NOXpar_pos position;
  };
  class Walk;

  const LoopTrack& loop_;
  par_axis axis_;
  std::vector<Station> stations_;
};
