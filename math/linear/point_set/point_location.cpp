#include <cmath>
#include <utility>

#include "math/linear/point_set/point_set.h"

// The point p is located by a ray along the ray axis d, counting the edges that cross the band |x_c - p_c| <= t_c
// around it on the band axis c. A vertex inside the band is passed over until the polygon leaves the band again, so
// that an edge which runs along the band is counted once. An edge that passes within the tolerances is a contact.

namespace {

enum class Mode { kExact, kEqualTolerances, kTolerances };

struct Axes {
  int c;
  int d;
  double tc;
  double td;
};

}  // namespace

int NOXMABMathSetOfPointsND::LocatePoint(const double* point, const double* tolerances, int count, int first, int u,
                                         int v) {
  if (count == 0) count = GetNumberOfPoints() - first;
  const double tu = tolerances[u], tv = tolerances[v];
  const Mode mode = tu == 0 && tv == 0 ? Mode::kExact : tu == tv ? Mode::kEqualTolerances : Mode::kTolerances;
  PointLocation& location = lastLocation_;
  location = PointLocation{};
  const int lastIndex = first + count - 1;
  const auto onVertex = [&](int index) {
    location.kind = PointLocation::Kind::kOnVertex;
    location.vertex = index;
    location.winding = 0;
    return 0;
  };

  Axes axes{u, v, tu, tv};
  const auto inBand = [&](const double* x) { return std::abs(x[axes.c] - point[axes.c]) <= axes.tc; };
  if (inBand(Point(lastIndex))) {
    axes = {v, u, tv, tu};
    if (inBand(Point(lastIndex))) return onVertex(lastIndex);
  }
  const auto isBelow = [&](const double* x) { return x[axes.c] < point[axes.c] - axes.tc; };
  const auto isAbove = [&](const double* x) { return x[axes.c] > point[axes.c] + axes.tc; };
  bool currentBelow = isBelow(Point(lastIndex));
  const auto onCurrentSide = [&](const double* x) { return currentBelow ? isBelow(x) : isAbove(x); };
  const double pc = point[axes.c], pd = point[axes.d], tc = axes.tc, td = axes.td;

  int result = 1;
  for (int index = first; index <= lastIndex; ++index) {
    const double* cur = Point(index);
    const double* prev = Point(index == first ? lastIndex : index - 1);
    // An edge wholly beyond the band on the side last left cannot meet the point.
    if (onCurrentSide(cur) && onCurrentSide(prev)) continue;
    const double dc = prev[axes.c] - cur[axes.c], dd = prev[axes.d] - cur[axes.d];
    const bool curAhead = pd - cur[axes.d] > 0, prevAhead = pd - prev[axes.d] > 0;
    const bool curOutD = std::abs(pd - cur[axes.d]) > td, prevOutD = std::abs(pd - prev[axes.d]) > td;
    const bool curOutC = std::abs(pc - cur[axes.c]) > tc, prevOutC = std::abs(pc - prev[axes.c]) > tc;
    if (!curOutD && !curOutC) return onVertex(index);

    bool f = prevAhead;
    bool contact = false;
    double parameter = 0;
    if (curOutD && prevOutD && curAhead == prevAhead) {
      f = prevAhead;
    } else {
      f = curOutD ? (curOutC ? prevAhead : curAhead) : prevAhead;
      if (prevOutC && curOutC) {
        if (curOutD && !prevOutD) f = !curAhead;
        const bool g = !(f ^ currentBelow);
        const double q = (pd - cur[axes.d]) * dc - (pc - cur[axes.c]) * dd;
        const double w =
            mode == Mode::kTolerances ? (g ? dc * td + dd * tc : dc * td - dd * tc) : (g ? dd + dc : dc - dd);
        contact = mode == Mode::kExact             ? q == 0
                  : mode == Mode::kEqualTolerances ? std::abs(w) * tc >= std::abs(q)
                                                   : std::abs(w) >= std::abs(q);
        f = (q < 0) != (w > 0);
        parameter = (pc - cur[axes.c]) / dc;
      } else {
        const double e = (pd - cur[axes.d]) - (f ? td : -td);
        contact = (!prevOutC && !curOutC) || std::abs(dd) * tc >= std::abs(e * dc - (pc - cur[axes.c]) * dd);
        parameter = e / dd;
      }
    }
    if (contact && location.hits++ == 0) {
      location.kind = PointLocation::Kind::kOnEdge;
      location.edge = index;
      location.parameter = parameter;
    }
    if (!curOutC) continue;
    // The polygon has crossed the band; on the side of the ray that counts.
    const bool curBelow = cur[axes.c] < pc;
    if (curBelow == currentBelow) continue;
    if (f) {
      result = -result;
      location.winding += curBelow ? 1 : -1;
    }
    currentBelow = curBelow;
  }
  if (location.hits > 0) {
    location.winding = 0;
    return 0;
  }
  location.kind = PointLocation::Kind::kOff;
  if (axes.d > axes.c) location.winding = -location.winding;
  return result;
}
