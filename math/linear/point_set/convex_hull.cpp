#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include "math/linear/point_set/planar_vector.h"
#include "math/linear/point_set/point_set.h"
#include "system/core/internal_error.h"

namespace {

using Vector = NOXMABMathPlanarVector;
using Polygon = std::vector<Vector>;

constexpr int kSmallHullLimit = 10;
constexpr int kFewestVerticesToSimplify = 4;

void WriteHull(const Polygon& vertices, NOXMABMathSetOfPointsND& hull) {
  hull.RemoveAll();
  for (const Vector& v : vertices) {
    const double point[] = {v.GetX(), v.GetY()};
    hull.AddPoint(point);
  }
}

Polygon ReadHull(const NOXMABMathSetOfPointsND& hull) {
  Polygon vertices;
  for (int i = 0; i < hull.GetNumberOfPoints(); ++i) vertices.push_back(Vector::Of(hull.GetData() + 2 * i));
  return vertices;
}

/// How many values, in the given order, lie more than 2 `tolerance` apart along `axis`.
int CountClusters(const Polygon& points, const std::vector<int>& order, int axis, double tolerance) {
  int count = 1;
  double start = points[order[0]][axis];
  for (int index : order) {
    if (points[index][axis] > start + 2 * tolerance) ++count, start = points[index][axis];
  }
  return count;
}

/// Appends `next` to a chain that turns left at each vertex, first removing the vertices at which it would not.
void ExtendChain(Polygon& chain, const Vector& next) {
  while (chain.size() >= 2) {
    const Vector& last = chain.back();
    const Vector& previous = chain[chain.size() - 2];
    if ((last - previous).Cross(next - last) > 0) break;
    chain.pop_back();
  }
  chain.push_back(next);
}

/// The hull of many points by two monotone chains along the axis on which they spread most. Points that tie on it
/// are ordered by the other coordinate, so that the chains see them in a turning order too.
Polygon LargeHull(const Polygon& points, double tolerance) {
  const int n = static_cast<int>(points.size());
  const auto sortedAlong = [&](int axis) {
    std::vector<int> order(n);
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](int i, int j) {
      if (points[i][axis] != points[j][axis]) return points[i][axis] < points[j][axis];
      return points[i][1 - axis] < points[j][1 - axis];
    });
    return order;
  };
  const std::vector<int> byX = sortedAlong(0), byY = sortedAlong(1);
  const bool alongY = CountClusters(points, byY, 1, tolerance) > CountClusters(points, byX, 0, tolerance);
  const std::vector<int>& order = alongY ? byY : byX;
  const Vector a = points[order.front()], b = points[order.back()];
  if (a == b) return {a};
  const auto isLeft = [&](const Vector& p) { return (b - a).Cross(p - a) >= 0; };

  Polygon right{a}, left{b};
  for (int r = 1; r + 1 < n; ++r) {
    const Vector& p = points[order[r]];
    if (!isLeft(p) && !(p == a)) ExtendChain(right, p);
  }
  ExtendChain(right, b);
  for (int r = n - 2; r >= 1; --r) {
    const Vector& p = points[order[r]];
    if (isLeft(p) && !(p == b)) ExtendChain(left, p);
  }
  ExtendChain(left, a);
  Polygon hull(right.begin(), right.end() - 1);
  hull.insert(hull.end(), left.begin(), left.end() - 1);
  return hull;
}

/// The incremental hull of a few points, in the orientation of its first triangle.
class SmallHull {
 public:
  explicit SmallHull(double tolerance) : tolerance2_(tolerance * tolerance) {}

  Polygon Build(const Polygon& points) {
    std::size_t i = 1;
    vertices_ = {points[0]};
    while (i < points.size() && points[i] == points[0]) ++i;
    if (i == points.size()) return vertices_;
    vertices_.push_back(points[i++]);
    while (vertices_.size() == 2 && i < points.size()) GrowSegment(points[i++]);
    for (; i < points.size(); ++i) Insert(points[i]);
    return vertices_;
  }

 private:
  enum class Side { kDecided, kBehind, kBeyond, kBetween };

  static int DominantAxis(const Vector& e) { return std::abs(e.GetY()) > std::abs(e.GetX()) ? 1 : 0; }

  void GrowSegment(const Vector& p) {
    const Vector e = vertices_[1] - vertices_[0];
    const double q = e.Cross(p - vertices_[0]);
    if (std::abs(q) > tolerance2_) {
      vertices_.push_back(p);
      orientation_ = q > 0 ? 1 : -1;
      return;
    }
    const int a = DominantAxis(e);
    if (e[a] * (p - vertices_[0])[a] < 0) {
      vertices_[0] = p;
    } else if ((p[a] - vertices_[1][a]) * e[a] > 0) {
      vertices_[1] = p;
    }
  }

  Vector Vertex(int j) const { return vertices_[j % vertices_.size()]; }

  /// Which side of edge j, from V[j] to V[j + 1], p lies on; `sign` is set when that is decided.
  Side SideOfEdge(int j, const Vector& p, int& sign) const {
    const Vector e = Vertex(j + 1) - Vertex(j), w = p - Vertex(j);
    const double q = e.Cross(w);
    if (std::abs(q) > tolerance2_) {
      sign = q > 0 ? 1 : -1;
      return Side::kDecided;
    }
    const int a = DominantAxis(e);
    if (e[a] * w[a] < 0) return Side::kBehind;
    if ((p[a] - Vertex(j + 1)[a]) * e[a] > 0) return Side::kBeyond;
    return Side::kBetween;
  }

  /// The sign that p gives an edge, a collinear p behind its start counting as inside and beyond its end as outside.
  bool SignOfEdge(int j, const Vector& p, int& sign) const {
    switch (SideOfEdge(j, p, sign)) {
      case Side::kDecided:
        return true;
      case Side::kBehind:
        sign = orientation_;
        return true;
      case Side::kBeyond:
        sign = -orientation_;
        return true;
      case Side::kBetween:
        return false;
    }
    return false;
  }

  void Insert(const Vector& p) {
    const int n = static_cast<int>(vertices_.size());
    int d = 0;
    if (!SignOfEdge(n - 3, p, d)) return;
    int start = -1, end = -1;
    for (int visited = 0; visited < n && (start < 0 || end < 0); ++visited) {
      const int j = (n - 2 + visited) % n;
      int sign = 0;
      switch (SideOfEdge(j, p, sign)) {
        case Side::kDecided:
          if (sign != d) {
            ((sign - d) * orientation_ > 0 ? end : start) = j;
            d = sign;
          }
          break;
        case Side::kBeyond:
          start = j;
          d = -orientation_;
          break;
        case Side::kBehind:
          end = j + 1;
          d = orientation_;
          break;
        case Side::kBetween:
          return;
      }
    }
    if (start < 0) return;
    const int last = end - 1 < 0 ? n - 1 : end - 1;
    if (start == last) {
      vertices_.insert(vertices_.begin() + start + 1, p);
      return;
    }
    const int k = start + 1 == n ? 0 : start + 1;
    vertices_[k] = p;
    if (k < last) {
      vertices_.erase(vertices_.begin() + k + 1, vertices_.begin() + last + 1);
    } else if (k > last) {
      vertices_ = Polygon(vertices_.begin() + last + 1, vertices_.begin() + k + 1);
    }
  }

  double tolerance2_;
  int orientation_ = 1;
  Polygon vertices_;
};

/// The corners of a hull cut by longer edges that stay close to it, within 2.5 % of the box.
class HullSimplification {
 public:
  HullSimplification(const double box[4], const Polygon& hull) : hull_(hull) {
    const double width = box[2] - box[0], height = box[3] - box[1];
    closeX_ = 0.025 * width;
    closeY_ = 0.025 * height;
    longX_ = 0.4 * width;
    longY_ = 0.4 * height;
    hull_.push_back(hull_.front());
  }

  Polygon Run() {
    const int n = static_cast<int>(hull_.size()) - 1;
    kept_ = {hull_[0]};
    for (int i = 1; i < n;) {
      const Vector p = hull_[i];
      const Vector a = p - kept_.back(), b = hull_[i + 1] - p;
      if (a.Dot(b) <= 0 || IsLong(b)) {
        kept_.push_back(p);
        ++i;
        continue;
      }
      i = LookAhead(i, a, n);
    }
    return kept_;
  }

 private:
  bool IsLong(const Vector& e) const { return std::abs(e.GetX()) > longX_ || std::abs(e.GetY()) > longY_; }
  bool IsClose(const Vector& r, const Vector& h) const {
    return std::abs(r.GetX() - h.GetX()) <= closeX_ && std::abs(r.GetY() - h.GetY()) <= closeY_;
  }

  /// Whether the meeting point r of two edge lines stays near the hull between vertices `last` and `i`.
  bool IsNearHull(const Vector& r, int i, int last) const {
    const int m = (last + i + 1) / 2;
    if (IsClose(r, hull_[m]) || IsClose(r, hull_[m + 1])) return true;
    const Vector e = hull_[m + 1] - hull_[m], offset = r - hull_[m];
    const double along = e.Dot(offset), length2 = e.Dot(e);
    return along > 0 && along <= length2 && std::abs(e.GetX() * along - offset.GetX() * length2) <= closeX_ * length2 &&
           std::abs(e.GetY() * along - offset.GetY() * length2) <= closeY_ * length2;
  }

  /// Extends the line through vertex i along `a` past the following vertices; answers the next vertex to treat.
  int LookAhead(int i, const Vector& a, int n) {
    Vector pending = hull_[i];
    int last = i;
    for (int j = i + 1;; ++j) {
      const bool wrapped = j >= n;
      if (wrapped && kept_.size() < 2) break;
      if (wrapped) j = 0;
      const Vector c = wrapped ? kept_[1] - kept_[0] : hull_[j + 1] - hull_[j];
      const Vector w = hull_[j] - pending;
      const double along = a.Dot(c), across = std::abs(a.Cross(c));
      if (along < 0) break;
      if (across > 1.732 * along) {
        if (last != i) break;
        const double w2 = w.Dot(w), a2 = a.Dot(a), c2 = c.Dot(c);
        const bool farFromA = 0.97 * w2 * a2 > a.Dot(w) * a.Dot(w) || w2 > c2;
        const bool farFromC = 0.97 * w2 * c2 > w.Dot(c) * w.Dot(c) || w2 > a2;
        if (farFromA && farFromC) break;
      }
      Vector r;
      if (1e-6 * along >= across) {
        r = pending + a * (w.Dot(a) / a.Dot(a));
      } else {
        r = pending + a * (w.Cross(c) / a.Cross(c));
        if (!IsNearHull(r, i, last)) break;
      }
      if (wrapped) {
        // The first vertex moves, and the rest up to it is done.
        kept_[0] = r;
        return last + 1;
      }
      pending = r;
      last = j;
      if (IsLong(c)) break;
    }
    kept_.push_back(pending);
    return last + 1;
  }

  Polygon hull_;
  Polygon kept_;
  double closeX_, closeY_, longX_, longY_;
};

}  // namespace

void NOXMABMathSetOfPointsND::ComputeConvexHull(bool simplify, double tolerance, NOXMABMathSetOfPointsND& hull) const {
  hull.RemoveAll();
  if (dimension_ != 2 || GetNumberOfPoints() == 0) return;
  if (GetNumberOfPoints() < kSmallHullLimit) {
    ComputeSmallConvexHull(tolerance, hull);
  } else {
    Polygon points;
    for (int i = 0; i < GetNumberOfPoints(); ++i) points.push_back(Vector::Of(Point(i)));
    WriteHull(LargeHull(points, tolerance), hull);
  }
  if (!simplify) return;
  double box[4];
  hull.GetBoundingBox(box);
  const double corners[4] = {box[0], box[1], box[2], box[3]};
  SimplifyConvexHull(corners, hull);
}

void NOXMABMathSetOfPointsND::ComputeSmallConvexHull(double tolerance, NOXMABMathSetOfPointsND& hull) const {
  Require(GetNumberOfPoints() > 0 && hull.GetDimension() == 2);
  Polygon points;
  for (int i = 0; i < GetNumberOfPoints(); ++i) points.push_back(Vector::Of(Point(i)));
  WriteHull(SmallHull(tolerance).Build(points), hull);
}

void NOXMABMathSetOfPointsND::SimplifyConvexHull(const double box[4], NOXMABMathSetOfPointsND& hull) {
  if (hull.GetNumberOfPoints() < kFewestVerticesToSimplify) return;
  WriteHull(HullSimplification(box, ReadHull(hull)).Run(), hull);
}
