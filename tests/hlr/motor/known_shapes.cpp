/*
 * Writes simple bodies as model text and stores, for each face, a quadric equation with a
 * predicate that cuts the face out of it. The shape functions feed one ShapeBuilder, making
 * vertices before the edges that name them and edges before the faces. Its Face method extends
 * both descriptions in one call, which keeps them in step. Prisms and plates go through Level,
 * which turns profiles into loops and caps, while turned parts and polyhedra call the builder
 * directly. The queries do not read the text: they carry the ray or point back through the
 * placement and work on the stored quadrics.
 */
#include "tests/hlr/motor/known_shapes.h"

#include <limits>
#include <map>
#include <sstream>

#include "math/geometry/vectors/constants.h"

namespace {

using Patch = KnownShape::Patch;
using Loop = std::vector<int>;
using Inside = std::function<bool(const NOXposition&)>;

constexpr NOXvector kUp(0, 0, 1);

// Each word brings its own trailing space, so words and whole runs of them join by plain
// concatenation.
std::string Word(const std::string& word) { return word + ' '; }
std::string Word(double number) {
  std::ostringstream text;
  // Seventeen significant digits let a double be read back exactly. Integers come through here too
  // and print without a decimal point.
  text.precision(17);
  text << number << ' ';
  return text.str();
}
std::string Word(const NOXvector& v) { return Word(v.x()) + Word(v.y()) + Word(v.z()); }
std::string Word(const NOXposition& p) { return Word(p.from_origin()); }

// At least one item is needed, as a fold over + has no value for none. The Word overloads must
// stand above this template, or those for double and std::string would not be found.
template <class... Items>
std::string Words(const Items&... items) {
  return (Word(items) + ...);
}

/// Vertices and edges are answered as their numbers. A negative edge runs backwards.
class ShapeBuilder {
 public:
  int Vertex(const NOXposition& point) {
    // Stored before the text is written, so that size() is already the new vertex's number.
    // Numbers start at 1, and point n is points_[n - 1].
    points_.push_back(point);
    vertices_ += Words("\nvertex", points_.size(), point);
    return static_cast<int>(points_.size());
  }

  int Edge(int from, int to, const std::string& curve) {
    // Counting from 1 leaves 0 free to mean "no edge" and lets the sign carry the direction.
    edges_ += Words("\nedge", ++edgeCount_, from, to, curve);
    return edgeCount_;
  }

  /// Asked for again, it is the same edge.
  int Line(int from, int to) {
    // Edges are stored only from the lower vertex to the higher: Line(5, 2) answers -Line(2, 5).
    // Two faces that run the same edge in opposite directions thus get one number with opposite
    // signs. The two vertices must differ in place, since the chord gives the direction.
    if (from > to) return -Line(to, from);
    const NOXvector chord = points_[to - 1] - points_[from - 1];
    // A pair not met before is entered as 0, which no edge has as its number.
    int& edge = lines_[{from, to}];
    if (edge == 0) edge = Edge(from, to, Words("line 0", chord.len(), points_[from - 1], normalise(chord)));
    return edge;
  }

  /// About the z direction; a negative angle runs clockwise.
  int Arc(int from, int to, const NOXposition& centre, double angle) {
    // The angle is written without its sign, so the sense of turning survives only in this normal.
    // Unlike lines, arcs are not looked up again: each call makes a new edge, and callers must
    // keep its number to share it.
    const NOXvector normal = angle > 0 ? kUp : -kUp;
    return Edge(from, to, Words("ellipse 0", std::abs(angle), centre, normal, points_[from - 1] - centre, 1));
  }

  // No loops at all is allowed, as for a whole sphere. The patch does not record `forward`,
  // because hits report their cosine without a sign.
  void Face(bool forward, const std::string& surface, const std::vector<Loop>& loops, Patch patch) {
    faces_ += Words("\nface", forward ? "forward" : "reversed", surface);
    for (const Loop& loop : loops) {
      faces_ += "\n  loop ";
      for (const int edge : loop) faces_ += Word(edge);
    }
    patches_.push_back(std::move(patch));
  }

  void Plane(const NOXposition& origin, const NOXvector& normal, const std::vector<Loop>& loops, Inside inside) {
    // Any direction within the plane will do, but the cross product vanishes if the helper is
    // parallel to the normal. Normals near z therefore use y: (0, 0, 2) gives (-2, 0, 0), written
    // as (-1, 0, 0).
    const NOXvector across = cross(normal, std::abs(normalise(normal).z()) < 0.9 ? kUp : NOXvector(0, 1, 0));
    // Without weights the quadric is just p·normal - origin·normal = 0. The normal may have any
    // length other than 0, as it scales both terms alike.
    Face(true, Words("plane", origin, normalise(normal), normalise(across)), loops,
         {{}, normal, -dot(normal, origin.from_origin()), std::move(inside)});
  }

  KnownShape Finish(bool solid) const {
    // Kept in three strings until now because vertices and edges may still be added between faces,
    // as Turned does for its tips.
    return {Words("body", solid ? "solid" : "sheet") + vertices_ + edges_ + faces_ + '\n', patches_, {}};
  }

 private:
  std::vector<NOXposition> points_;
  std::map<std::pair<int, int>, int> lines_;
  int edgeCount_ = 0;
  std::string vertices_, edges_, faces_;
  std::vector<Patch> patches_;
};

/// One side of a prism's profile, in the plane z = 0.
struct Side {
  // As long as the chord itself, and pointing out of a profile that runs counter-clockwise: a side
  // along +x gives -y.
  NOXvector Right() const { return cross(to - from, kUp); }
  // The centre lies on the chord's perpendicular bisector. A bulge of 1 puts it at the midpoint, a
  // half circle; a quarter circle has a bulge of about 0.4142, the factor comes to 0.5, and the
  // centre lies half a chord to the left. A straight side has no centre, so the bulge must not be
  // 0.
  NOXposition Centre() const { return interpolate(0.5, from, to) - (1 - bulge * bulge) / (4 * bulge) * Right(); }
  double Radius() const { return distance(Centre(), from); }
  bool IsOnBulgingSide(const NOXposition& p) const { return dot(p - from, Right()) * bulge > 0; }

  /// Whether the side lies an odd number of times to the right of the point.
  bool Passes(const NOXposition& p) const {
    // Counts a crossing of the chord by the ray from the point towards +x. Comparing with > at
    // both ends counts a corner shared by two sides once and leaves out level sides.
    const bool chord = (from.y() > p.y()) != (to.y() > p.y()) && dot(p - from, Right()) * (to.y() - from.y()) < 0;
    // A point between chord and arc sees the arc where the chord is not, or the reverse, so the
    // answer flips. The cross product with kUp drops z, which lets the test serve a cap at any
    // height.
    return chord != (bulge != 0 && IsOnBulgingSide(p) && cross(p - Centre(), kUp).len() < Radius());
  }

  NOXposition from;
  NOXposition to;
  double bulge;
};

std::vector<Side> SidesOf(const Profile& profile) {
  std::vector<Side> sides;
  for (std::size_t i = 0; i < profile.size(); ++i) {
    // The last corner's side leads back to the first, which closes the profile.
    const Corner& next = profile[(i + 1) % profile.size()];
    sides.push_back({{profile[i].x, profile[i].y, 0}, {next.x, next.y, 0}, profile[i].bulge});
  }
  return sides;
}

/// A prism's profiles at one height.
struct Level {
  Level(ShapeBuilder& builder, const std::vector<Profile>& profiles, double z) : origin(0, 0, z) {
    for (const Profile& profile : profiles) AddLoop(builder, SidesOf(profile));
  }

  void AddLoop(ShapeBuilder& builder, const std::vector<Side>& ring) {
    // The lists run on over all loops, so this is where the loop's own entries begin. After a
    // rectangle's four sides, a circle has entries 4 and 5, and ends[5] is starts[4].
    const std::size_t first = sides.size();
    // All the corners come first, because the last edge needs the first vertex again.
    for (const Side& side : ring) starts.push_back(builder.Vertex(side.from + origin.from_origin()));
    loops.emplace_back();
    for (std::size_t i = 0; i < ring.size(); ++i) {
      const Side& side = sides.emplace_back(ring[i]);
      const int from = starts[first + i];
      const int to = ends.emplace_back(starts[first + (i + 1) % ring.size()]);
      // The bulge is the tangent of a quarter of the angle, so 1 gives 4 · atan(1) = π, and a
      // negative bulge gives a clockwise arc.
      edges.push_back(side.bulge == 0
                          ? builder.Line(from, to)
                          : builder.Arc(from, to, side.Centre() + origin.from_origin(), 4 * std::atan(side.bulge)));
      loops.back().push_back(edges.back());
    }
  }

  void AddCap(ShapeBuilder& builder, bool facesUp) const {
    std::vector<Loop> turned;
    for (const Loop& loop : loops) {
      // Seen from below the loops run the other way: {1, 2, 3, 4} becomes {-4, -3, -2, -1}.
      for (int& edge : turned.emplace_back(loop.rbegin(), loop.rend())) edge = -edge;
    }
    // The sides are copied into the predicate, since the patch outlives this Level. Counting over
    // all loops deals with holes: a point in one passes the outer profile and the hole, an even
    // number.
    builder.Plane(origin, facesUp ? kUp : -kUp, facesUp ? loops : turned, [sides = sides](const NOXposition& p) {
      return std::count_if(sides.begin(), sides.end(), [&](const Side& side) { return side.Passes(p); }) % 2 == 1;
    });
  }

  NOXposition origin;
  std::vector<Side> sides;
  std::vector<int> starts, ends, edges;
  std::vector<Loop> loops;
};

// The bounds may come in either order, and both belong to the range.
bool IsBetween(double value, double a, double b) { return (value - a) * (value - b) <= 0; }

void AddWall(ShapeBuilder& builder, const Side& side, double height, const Loop& loop) {
  if (side.bulge == 0) {
    // The dot product with the chord runs from 0 at `from` to the chord's squared length at `to`,
    // so nothing needs normalising.
    return builder.Plane(side.from, side.Right(), {loop}, [=](const NOXposition& p) {
      return IsBetween(p.z(), 0, height) &&
             IsBetween(dot(p - side.from, side.to - side.from), 0, (side.to - side.from).len_sq());
    });
  }
  const NOXvector centre = side.Centre().from_origin();
  // With no weight on z this is the circle's equation at every height: centre (3, 4) and radius 5
  // give x² + y² - 6x - 8y + 0 = 0. The chord's plane then cuts the side's arc out of the full
  // cylinder. A negative bulge, as on a round hole, reverses the face.
  builder.Face(side.bulge > 0, Words("cone", centre, kUp, side.from - side.Centre(), "1 0"), {loop},
               {{1, 1, 0}, -2 * centre, centre.len_sq() - Square(side.Radius()), [=](const NOXposition& p) {
                  return IsBetween(p.z(), 0, height) && side.IsOnBulgingSide(p);
                }});
}

void AddTurnedFace(ShapeBuilder& builder, const Corner& a, const Corner& b, const std::vector<Loop>& loops) {
  const auto withinHeights = [=](const NOXposition& p) { return IsBetween(p.z(), a.y, b.y); };
  // Level sides must be taken out first, as both other cases divide by the difference in height.
  // On a counter-clockwise profile a side running inwards is on top, and a.x - b.x then turns the
  // normal up.
  if (a.y == b.y) {
    builder.Plane({0, 0, a.y}, (a.x - b.x) * kUp, loops,
                  [=](const NOXposition& p) { return IsBetween(std::hypot(p.x(), p.y()), a.x, b.x); });
  } else if (a.bulge != 0) {
    // The centre is the point of the axis equally far from both corners: (3, -4) and (5, 0) give z
    // = 0 and radius 5. The bulge only selects this case; its size is not used.
    const double z = (Square(b.x) + Square(b.y) - Square(a.x) - Square(a.y)) / (2 * (b.y - a.y));
    const double radius = std::hypot(a.x, a.y - z);
    builder.Face(b.y > a.y, Words("sphere", z * kUp, kUp, "1 0 0", radius), loops,
                 {{1, 1, 1}, -2 * z * kUp, z * z - radius * radius, withinHeights});
  } else {
    // The radius at height z is slope · z + base, and its square is subtracted from x² + y². From
    // (10, 0) to (4, 20) the slope is -0.3 and the base 10, giving x² + y² - 0.09z² + 6z - 100 =
    // 0. A slope of 0 makes a cylinder. The limits in height also cut off the cone's other half.
    const double slope = (b.x - a.x) / (b.y - a.y);
    const double base = a.x - slope * a.y;
    builder.Face(b.y > a.y, Words("cone", (a.y + b.y) / 2 * kUp, kUp, (a.x + b.x) / 2, "0 0 1", std::atan(slope)),
                 loops, {{1, 1, -slope * slope}, -2 * slope * base * kUp, -base * base, withinHeights});
  }
}

NOXvector Weighted(const NOXvector& weights, const NOXvector& v) {
  return {weights.x() * v.x(), weights.y() * v.y(), weights.z() * v.z()};
}

}  // namespace

std::vector<KnownShape::Hit> KnownShape::Hits(const NOXposition& from, const NOXunit_vector& direction) const {
  // The ray is moved into the shape's own frame, so patches and predicates hold for any placement.
  const NOXtransf back = placement.inverse();
  const NOXvector p = (from * back).from_origin();
  const NOXvector d = static_cast<const NOXvector&>(direction) * back;
  std::vector<Hit> hits;
  for (const Patch& patch : patches) {
    const auto gradient = [&](double t) { return 2 * Weighted(patch.weights, p + t * d) + patch.linear; };
    const double a = dot(Weighted(patch.weights, d), d);
    const double b = dot(gradient(0), d);
    const double c = dot(Weighted(patch.weights, p) + patch.linear, p) + patch.constant;
    // Taking the root with b's sign avoids subtracting nearly equal numbers; the solutions are
    // then q / a and c / q. On a plane a is 0, so q / a is not finite and c / q is the one hit:
    // for z = 5 from the origin upwards, b = 1, c = -5, q = -1 and t = 5. A miss makes the square
    // root NaN, which drops both.
    const double q = -(b + std::copysign(std::sqrt(b * b - 4 * a * c), b)) / 2;
    const NOXvector startNormal = gradient(0);
    const double startSlope = startNormal.len();
    // Value over gradient is exact for a plane and a first-order estimate for a quadric: 5.1 from
    // the centre of a sphere of radius 5 it gives 1.01 / 10.2, about 0.099. At the centre itself
    // the gradient is 0, so the start counts as infinitely far off.
    const double offset = startSlope > 0 ? std::abs(c) / startSlope : std::numeric_limits<double>::infinity();
    const double startCosine = startSlope > 0 ? std::abs(dot(startNormal, normalise(d))) / startSlope : 1;
    const bool isCurved = patch.weights.len() > 0;
    for (const double t : {q / a, c / q}) {
      if (!std::isfinite(t) || !patch.holds(NOXposition(p + t * d))) continue;
      hits.push_back({t, std::abs(dot(normalise(gradient(t)), normalise(d))), offset, startCosine, isCurved});
    }
  }
  // Hits stand in the order of the patches, not of distance, and those behind `from` have a
  // negative distance.
  return hits;
}

Profile Circle(double x, double y, double radius) {
  // A negative radius also starts at the opposite point, so the two half circles still join while
  // running clockwise.
  const double bulge = radius > 0 ? 1 : -1;
  return {{x + radius, y, bulge}, {x - radius, y, bulge}};
}

Profile Rectangle(double width, double depth) { return {{0, 0}, {width, 0}, {width, depth}, {0, depth}}; }

KnownShape Prism(const std::vector<Profile>& profiles, double height) {
  ShapeBuilder builder;
  const Level bottom(builder, profiles, 0);
  const Level top(builder, profiles, height);
  bottom.AddCap(builder, false);
  top.AddCap(builder, true);
  for (std::size_t i = 0; i < top.sides.size(); ++i) {
    // Along the bottom, up, back along the top and down. The upright at this side's end is the one
    // at the next side's start, and Line answers it there with the opposite sign.
    AddWall(builder, top.sides[i], height,
            {bottom.edges[i], builder.Line(bottom.ends[i], top.ends[i]), -top.edges[i],
             builder.Line(top.starts[i], bottom.starts[i])});
  }
  return builder.Finish(true);
}

KnownShape Plate(const std::vector<Profile>& profiles) {
  ShapeBuilder builder;
  Level(builder, profiles, 0).AddCap(builder, true);
  return builder.Finish(false);
}

KnownShape Turned(const Profile& profile, bool solid) {
  ShapeBuilder builder;
  std::vector<int> rims;
  for (const auto& [radius, z, bulge] : profile) {
    // A corner on the axis has no rim, and 0 marks that.
    const int vertex = radius > 0 ? builder.Vertex({radius, 0, z}) : 0;
    rims.push_back(radius > 0 ? builder.Arc(vertex, vertex, {0, 0, z}, kTwoPi) : 0);
  }
  // Only a solid that starts off the axis gets a side from the last corner to the first. A solid
  // closed by the axis must start on it: (0, 0), (5, 0), (5, 10), (0, 10) makes three faces. The
  // profile must not be empty.
  for (std::size_t i = 0; i < profile.size() - (solid && rims[0] != 0 ? 0 : 1); ++i) {
    const std::size_t next = (i + 1) % profile.size();
    std::vector<Loop> loops;
    for (const std::size_t end : {i, next}) {
      if (rims[end] != 0) {
        // Neighbouring sides share a rim and run it in opposite directions: forwards where a side
        // starts, backwards where it ends.
        loops.push_back({end == i ? rims[end] : -rims[end]});
      } else if (profile[i].bulge == 0 && profile[i].y != profile[next].y) {
        // Only a cone needs a loop where it meets the axis, an edge from the tip to itself. Discs
        // and spheres simply go without.
        const int tip = builder.Vertex({0, 0, profile[end].y});
        loops.push_back({builder.Edge(tip, tip, "apex")});
      }
    }
    AddTurnedFace(builder, profile[i], profile[next], loops);
  }
  return builder.Finish(solid);
}

KnownShape Polyhedron(const std::vector<NOXposition>& corners, const std::vector<std::vector<int>>& faces, bool solid) {
  ShapeBuilder builder;
  for (const NOXposition& corner : corners) builder.Vertex(corner);
  for (const std::vector<int>& face : faces) {
    Loop loop;
    std::vector<Side> sides;
    for (std::size_t i = 0; i < face.size(); ++i) {
      const int next = face[(i + 1) % face.size()];
      // Faces count corners from 0 and the builder counts from 1. This holds because the corners
      // were added first and in order.
      loop.push_back(builder.Line(face[i] + 1, next + 1));
      sides.push_back({corners[face[i]], corners[next], 0});
    }
    // The first three corners must not lie in one line, or the normal would be zero.
    const NOXvector normal = cross(sides[0].to - sides[0].from, sides[1].to - sides[1].from);
    builder.Plane(sides[0].from, normal, {loop}, [=](const NOXposition& p) {
      // Inside a convex face the point lies to the left of every side; points on a side count as
      // inside.
      return std::all_of(sides.begin(), sides.end(),
                         [&](const Side& side) { return dot(cross(side.to - side.from, p - side.from), normal) >= 0; });
    });
  }
  return builder.Finish(solid);
}

std::optional<NOXposition> KnownShape::OnCurvedSurface(const NOXposition& point, const NOXunit_vector& direction,
                                                       double reach, double alongCosine) const {
  const NOXtransf back = placement.inverse();
  const NOXvector p = (point * back).from_origin();
  const NOXvector d = normalise(static_cast<const NOXvector&>(direction) * back);
  std::optional<NOXvector> nearest;
  // Shrinks with each surface accepted, so later ones must be strictly nearer. The predicates are
  // not asked: the whole quadric counts, even beyond the face's edges.
  double nearestOffset = reach;
  for (const Patch& patch : patches) {
    if (patch.weights.len() == 0) continue;
    const auto value = [&](const NOXvector& q) {
      return dot(Weighted(patch.weights, q) + patch.linear, q) + patch.constant;
    };
    const auto gradient = [&](const NOXvector& q) { return 2 * Weighted(patch.weights, q) + patch.linear; };
    const double slope = gradient(p).len();
    const double offset = slope > 0 ? std::abs(value(p)) / slope : std::numeric_limits<double>::infinity();
    // Multiplying by the slope avoids a division. A slope of 0 has already failed the first test,
    // its offset being infinite.
    if (offset >= nearestOffset || std::abs(dot(gradient(p), d)) >= alongCosine * slope) continue;
    // Newton steps along the gradient; from within a hair of a quadric, a few reach it to rounding.
    constexpr int kSteps = 3;
    NOXvector foot = p;
    // For a sphere of radius 5, a start 5.1 from the centre moves to about 5.00098 and then to
    // about 5.0000001.
    for (int i = 0; i < kSteps; ++i) foot = foot - value(foot) / dot(gradient(foot), gradient(foot)) * gradient(foot);
    nearest = foot;
    nearestOffset = offset;
  }
  if (!nearest) return std::nullopt;
  return NOXposition(*nearest) * placement;
}
