#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numeric>
#include <vector>

#include "math/linear/point_set/planar_vector.h"
#include "math/linear/point_set/point_set.h"
#include "math/linear/point_set/work_area.h"
#include "math/linear/sort/quicksort.h"
#include "system/core/internal_error.h"

namespace {

using Vector = NOXMABMathPlanarVector;
using Polygon = std::vector<Vector>;

constexpr int kSmallHullLimit = 10;
constexpr int kFewestVerticesToSimplify = 4;

/// The vertices into `hull`; with `leaveClosingCopy`, the first is also left in the block behind the last, where a
/// caller that closes the polygon finds it.
void WriteHull(const Polygon& vertices, NOXMABMathSetOfPointsND& hull, bool leaveClosingCopy = false) {
  hull.RemoveAll();
  for (const Vector& v : vertices) {
    const double point[] = {v.GetX(), v.GetY()};
    hull.AddPoint(point);
  }
  if (!leaveClosingCopy || vertices.empty()) return;
  const double first[] = {vertices[0].GetX(), vertices[0].GetY()};
  hull.AddPoint(first);
  hull.RemovePoint(hull.GetNumberOfPoints() - 1);
}

Polygon ReadHull(const NOXMABMathSetOfPointsND& hull) {
  Polygon vertices;
  for (int i = 0; i < hull.GetNumberOfPoints(); ++i) vertices.push_back(Vector::Of(hull.GetData() + 2 * i));
  return vertices;
}

/// The records of the large hull in the scratch set: x, y, and two 32-bit slots in the third double, which first hold
/// the points in the order of x and in the order of y, and then the order along one axis and the side of each point.
class HullRecords {
 public:
  explicit HullRecords(const NOXMABMathSetOfPointsND& points)
      : count_(points.GetNumberOfPoints()), records_(PointSetWorkArea(count_).GetData()) {
    for (int i = 0; i < count_; ++i) {
      std::copy_n(points.GetData() + 2 * i, 2, records_ + kWidth * i);
      SetSlot(i, 0, i);
      SetSlot(i, 1, i);
    }
  }

  int Count() const { return count_; }
  Vector At(int point) const { return Vector::Of(records_ + kWidth * point); }
  int Slot(int record, int slot) const {
    std::int32_t slots[2];
    std::memcpy(slots, records_ + kWidth * record + 2, sizeof slots);
    return slots[slot];
  }
  void SetSlot(int record, int slot, int value) {
    std::int32_t slots[2];
    std::memcpy(slots, records_ + kWidth * record + 2, sizeof slots);
    slots[slot] = value;
    std::memcpy(records_ + kWidth * record + 2, slots, sizeof slots);
  }

  /// Orders slot `axis` by that coordinate, ties by the other.
  void SortAlong(int axis) {
    struct Elements {
      HullRecords* records;
      int axis;
      int held = 0;
      std::pair<double, double> Key(int r) const {
        const Vector p = records->At(records->Slot(r, axis));
        return {p[axis], p[1 - axis]};
      }
      void Move(int from, int to) { records->SetSlot(to, axis, records->Slot(from, axis)); }
      void Hold(int r) { held = records->Slot(r, axis); }
      void Release(int r) { records->SetSlot(r, axis, held); }
    };
    Quicksort(Elements{this, axis}).Sort(count_);
  }

  /// How many values lie more than 2 `tolerance` apart along `axis`.
  int CountClusters(int axis, double tolerance) const {
    int clusters = 1;
    double start = At(Slot(0, axis))[axis];
    for (int r = 1; r < count_; ++r) {
      const double value = At(Slot(r, axis))[axis];
      if (value > start + 2 * tolerance) ++clusters, start = value;
    }
    return clusters;
  }

 private:
  static constexpr int kWidth = 3;

  int count_;
  double* records_;
};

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
Polygon LargeHull(const NOXMABMathSetOfPointsND& set, double tolerance) {
  HullRecords records(set);
  const int n = records.Count();
  records.SortAlong(0);
  records.SortAlong(1);
  const int axis = records.CountClusters(1, tolerance) > records.CountClusters(0, tolerance) ? 1 : 0;
  const int sideSlot = 1 - axis;
  const auto point = [&](int r) { return records.At(records.Slot(r, axis)); };
  const Vector a = point(0), b = point(n - 1);
  if (a == b) return {a};
  for (int r = 1; r + 1 < n; ++r) records.SetSlot(r, sideSlot, (b - a).Cross(point(r) - a) >= 0 ? 1 : 0);

  Polygon right{a}, left{b};
  for (int r = 1; r + 1 < n; ++r) {
    if (records.Slot(r, sideSlot) == 0 && !(point(r) == a)) ExtendChain(right, point(r));
  }
  ExtendChain(right, b);
  for (int r = n - 2; r >= 1; --r) {
    if (records.Slot(r, sideSlot) == 1 && !(point(r) == b)) ExtendChain(left, point(r));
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

/// The vertices kept by the simplification, as (x, y) pairs in the scratch set.
class KeptVertices {
 public:
  explicit KeptVertices(int room) : pairs_(PointSetWorkArea((2 * room + 2) / 3).GetData()) {}

  int size() const { return size_; }
  Vector operator[](int i) const { return Vector::Of(pairs_ + 2 * i); }
  Vector back() const { return (*this)[size_ - 1]; }
  void Set(int i, const Vector& v) {
    pairs_[2 * i] = v.GetX();
    pairs_[2 * i + 1] = v.GetY();
  }
  void push_back(const Vector& v) { Set(size_++, v); }
  Polygon ToPolygon() const {
    Polygon vertices;
    for (int i = 0; i < size_; ++i) vertices.push_back((*this)[i]);
    return vertices;
  }

 private:
  double* pairs_;
  int size_ = 0;
};

/// The corners of a hull cut by longer edges that stay close to it, within 2.5 % of the box.
class HullSimplification {
 public:
  HullSimplification(const double box[4], const Polygon& hull) : hull_(hull), kept_(static_cast<int>(hull.size()) + 1) {
    const double width = box[2] - box[0], height = box[3] - box[1];
    closeX_ = 0.025 * width;
    closeY_ = 0.025 * height;
    longX_ = 0.4 * width;
    longY_ = 0.4 * height;
    hull_.push_back(hull_.front());
  }

  Polygon Run() {
    const int n = static_cast<int>(hull_.size()) - 1;
    kept_.push_back(hull_[0]);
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
    return kept_.ToPolygon();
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
        kept_.Set(0, r);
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
  KeptVertices kept_;
  double closeX_, closeY_, longX_, longY_;
};

}  // namespace

void NOXMABMathSetOfPointsND::ComputeConvexHull(bool simplify, double tolerance, NOXMABMathSetOfPointsND& hull) const {
  hull.RemoveAll();
  if (dimension_ != 2 || GetNumberOfPoints() == 0) return;
  if (GetNumberOfPoints() < kSmallHullLimit) {
    ComputeSmallConvexHull(tolerance, hull);
  } else {
    const Polygon vertices = LargeHull(*this, tolerance);
    WriteHull(vertices, hull, vertices.size() >= 3);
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
  const Polygon vertices = SmallHull(tolerance).Build(points);
  WriteHull(vertices, hull, vertices.size() >= 3);
}

void NOXMABMathSetOfPointsND::SimplifyConvexHull(const double box[4], NOXMABMathSetOfPointsND& hull) {
  if (hull.GetNumberOfPoints() < kFewestVerticesToSimplify) return;
  WriteHull(HullSimplification(box, ReadHull(hull)).Run(), hull);
}
