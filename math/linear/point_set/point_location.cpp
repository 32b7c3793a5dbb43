#include <cmath>
#include <utility>

#include "math/linear/point_set/point_set.h"

// The point p is located by a ray along the ray axis d, counting the edges that cross the band |x_c - p_c| <= t_c
// around it on the band axis c. A vertex inside the band is passed over until the polygon leaves the band again, so
// that an edge which runs along the band is counted once. An edge that passes within the tolerances is a contact.

namespace {

enum class Mode { kExact, kEqualTolerances, kTolerances };

/// One edge from `prev` to `cur` as the walk sees it, in band and ray coordinates relative to the point.
struct Edge {
  double dc, dd;             ///< prev - cur.
  double offC, offD;         ///< p - cur.
  bool curAhead, prevAhead;  ///< The point lies beyond the vertex along the ray axis.
  bool curOutC, prevOutC, curOutD, prevOutD;
};

class PolygonWalk {
 public:
  PolygonWalk(const double* point, const double* tolerances, int u, int v, PointLocation& location)
      : point_(point), location_(location) {
    const double tu = tolerances[u], tv = tolerances[v];
    mode_ = tu == 0 && tv == 0 ? Mode::kExact : tu == tv ? Mode::kEqualTolerances : Mode::kTolerances;
    c_ = u, d_ = v, tc_ = tu, td_ = tv;
    otherAxes_ = {v, u, tv, tu};
  }

  /// Takes the ray along the other axis when the last vertex lies in the band; false when it lies in both.
  bool ChooseAxes(const double* last) {
    if (!IsInBand(last)) return StartOn(last);
    std::swap(c_, otherAxes_.c), std::swap(d_, otherAxes_.d);
    std::swap(tc_, otherAxes_.tc), std::swap(td_, otherAxes_.td);
    return !IsInBand(last) && StartOn(last);
  }

  /// False when the point lies on `cur`.
  bool Visit(const double* prev, const double* cur, int index) {
    // An edge wholly beyond the band on the side last left cannot meet the point.
    if (IsOnCurrentSide(cur) && IsOnCurrentSide(prev)) return true;
    const Edge edge = Measure(prev, cur);
    if (!edge.curOutD && !edge.curOutC) return false;
    bool ahead = edge.prevAhead;
    double parameter = 0;
    const bool contact = TestContact(edge, ahead, parameter);
    if (contact && location_.hits++ == 0) {
      location_.kind = PointLocation::Kind::kOnEdge;
      location_.edge = index;
      location_.parameter = parameter;
    }
    if (edge.curOutC) Cross(cur, ahead);
    return true;
  }

  int Finish() {
    if (location_.hits > 0) {
      location_.winding = 0;
      return 0;
    }
    location_.kind = PointLocation::Kind::kOff;
    if (d_ > c_) location_.winding = -location_.winding;
    return result_;
  }

 private:
  struct Axes {
    int c, d;
    double tc, td;
  };

  bool IsInBand(const double* x) const { return std::abs(x[c_] - point_[c_]) <= tc_; }
  bool IsBelow(const double* x) const { return x[c_] < point_[c_] - tc_; }
  bool IsAbove(const double* x) const { return x[c_] > point_[c_] + tc_; }
  bool IsOnCurrentSide(const double* x) const { return currentBelow_ ? IsBelow(x) : IsAbove(x); }
  bool StartOn(const double* last) {
    currentBelow_ = IsBelow(last);
    return true;
  }

  Edge Measure(const double* prev, const double* cur) const {
    const double pc = point_[c_], pd = point_[d_];
    return {prev[c_] - cur[c_],
            prev[d_] - cur[d_],
            pc - cur[c_],
            pd - cur[d_],
            pd - cur[d_] > 0,
            pd - prev[d_] > 0,
            std::abs(pc - cur[c_]) > tc_,
            std::abs(pc - prev[c_]) > tc_,
            std::abs(pd - cur[d_]) > td_,
            std::abs(pd - prev[d_]) > td_};
  }

  /// Whether the edge passes within the tolerances; `ahead` tells on which side of the point it crosses the band.
  bool TestContact(const Edge& e, bool& ahead, double& parameter) const {
    if (e.curOutD && e.prevOutD && e.curAhead == e.prevAhead) return ahead = e.prevAhead, false;
    ahead = e.curOutD ? (e.curOutC ? e.prevAhead : e.curAhead) : e.prevAhead;
    if (!e.prevOutC || !e.curOutC) {
      // An end inside the band.
      const double along = e.offD - (ahead ? td_ : -td_);
      parameter = along / e.dd;
      return (!e.prevOutC && !e.curOutC) || std::abs(e.dd) * tc_ >= std::abs(along * e.dc - e.offC * e.dd);
    }
    if (e.curOutD && !e.prevOutD) ahead = !e.curAhead;
    const bool g = !(ahead ^ currentBelow_);
    const double q = e.offD * e.dc - e.offC * e.dd;
    const double w = mode_ == Mode::kTolerances ? (g ? e.dc * td_ + e.dd * tc_ : e.dc * td_ - e.dd * tc_)
                                                : (g ? e.dd + e.dc : e.dc - e.dd);
    ahead = (q < 0) != (w > 0);
    parameter = e.offC / e.dc;
    switch (mode_) {
      case Mode::kExact:
        return q == 0;
      case Mode::kEqualTolerances:
        return std::abs(w) * tc_ >= std::abs(q);
      case Mode::kTolerances:
        return std::abs(w) >= std::abs(q);
    }
    return false;
  }

  /// The polygon has left the band at `cur`: a change of side on the ray's side of the point counts.
  void Cross(const double* cur, bool ahead) {
    const bool below = cur[c_] < point_[c_];
    if (below == currentBelow_) return;
    if (ahead) {
      result_ = -result_;
      location_.winding += below ? 1 : -1;
    }
    currentBelow_ = below;
  }

  const double* point_;
  PointLocation& location_;
  Mode mode_;
  int c_, d_;
  double tc_, td_;
  Axes otherAxes_;
  bool currentBelow_ = false;
  int result_ = 1;
};

}  // namespace

int NOXMABMathSetOfPointsND::LocatePoint(const double* point, const double* tolerances, int count, int first, int u,
                                         int v) {
  if (count == 0) count = GetNumberOfPoints() - first;
  const int last = first + count - 1;
  lastLocation_ = PointLocation{};
  const auto onVertex = [&](int index) {
    lastLocation_.kind = PointLocation::Kind::kOnVertex;
    lastLocation_.vertex = index;
    lastLocation_.winding = 0;
    return 0;
  };
  PolygonWalk walk(point, tolerances, u, v, lastLocation_);
  if (!walk.ChooseAxes(Point(last))) return onVertex(last);
  for (int index = first; index <= last; ++index) {
    if (!walk.Visit(Point(index == first ? last : index - 1), Point(index), index)) return onVertex(index);
  }
  return walk.Finish();
}
