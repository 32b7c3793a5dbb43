/*
 * Builds the outline curves of a face's surface for one line of sight and hands them out as loose
 * edges. AddSilhouettes places the surface, takes the parameters that the face's box reaches and
 * picks a method by the surface's kind. Circular cones and spheres are solved directly, planes
 * give nothing, and the rest go to SilhouetteTracer. The tracer finds starting points on a grid,
 * walks from them along the zero line in steps of fixed length, and splines the points. All the
 * ways end in MakeEdge, which supplies the vertices.
 */
#include "host/operations/silhouette_edges.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "host/geometry/analytic_curves.h"
#include "host/geometry/analytic_surfaces.h"
#include "host/geometry/point_spline.h"
#include "host/services/api_frame.h"
#include "host/topology/geometry_entities.h"
#include "host/topology/queries.h"

namespace {

/// The line of sight at a point: from the eye in perspective, else the view direction.
struct Sight {
  NOXposition eye;
  // Its length does not matter: the tracer and the sphere normalise it, and in the cone's equation
  // it scales all three terms alike.
  NOXvector direction;
  bool perspective;

  NOXvector at(const NOXposition& point) const { return perspective ? point - eye : direction; }
};

// The curve is evaluated at both ends of the range, so the range has to be finite. The vertices
// are made before the curve is moved into its CURVE.
EDGE* MakeEdge(curve_ptr shape, const NOXinterval& range) {
  auto* const start = new VERTEX(shape->eval_position(range.start_pt()));
  const NOXposition endPoint = shape->eval_position(range.end_pt());
  // A periodic curve that ends where it starts gets one vertex for both ends, which makes the edge
  // closed.
  auto* const end = shape->periodic() && same_point(start->coords(), endPoint) ? start : new VERTEX(endPoint);
  return new EDGE(start, end, new CURVE(std::move(shape)), range);
}

/// The angles v in [-pi, pi] with a cos v + b sin v + c = 0.
std::vector<double> AnglesOf(double a, double b, double c) {
  // The sum equals amplitude * cos(v - phase) + c, so v lies acos(-c / amplitude) to either side
  // of the phase. With a = 1, b = 0 and c = -0.5 that gives -pi/3 and pi/3. If |c| exceeds the
  // amplitude there is no solution.
  const double amplitude = std::hypot(a, b);
  if (amplitude <= NOXresnor || std::abs(c) > amplitude) return {};
  const double phase = std::atan2(b, a), half = std::acos(std::clamp(-c / amplitude, -1.0, 1.0));
  std::vector<double> angles = {phase - half, phase + half};
  // With half at 0 both angles are the phase itself, and one is enough.
  if (half < NOXresnor) angles.pop_back();
  for (double& angle : angles) angle = std::remainder(angle, 2 * std::numbers::pi);
  return angles;
}

/// The rulings along which the normal, cosine e(v) - sine axis, is perpendicular to the line of sight.
void ConeSilhouettes(const cone& shape, const NOXpar_box& domain, const Sight& sight, ENTITY_LIST& edges) {
  const NOXvector w = sight.perspective ? shape.centre - sight.eye : sight.direction;
  // A ruling is perpendicular to the normal, so the condition does not depend on the place along
  // it, and whole rulings are the answer. In perspective the step from the centre out to the
  // ruling adds radius * cosine. For a cylinder of radius 1 with the eye 2 out along xDirection, a
  // = -2, b = 0 and c = 1, which gives v = -pi/3 and pi/3, where the tangents from the eye touch.
  const double c = sight.perspective ? shape.radius * shape.cosine - shape.sine * dot(shape.axis, w)
                                     : -shape.sine * dot(shape.axis, w);
  for (const double v :
       AnglesOf(shape.cosine * dot(shape.xDirection, w), -shape.cosine * dot(shape.yDirection, w), c)) {
    const NOXvector out = std::cos(v) * shape.xDirection - std::sin(v) * shape.yDirection;
    const NOXposition root = shape.centre + shape.radius * out;
    // Scaled by the radius so that the line's parameter is the cone's u, and the domain's u range
    // can serve as the edge's range.
    const NOXvector along = shape.radius * (shape.sine * out + shape.cosine * shape.axis);
    edges.add(MakeEdge(std::make_shared<straight>(root, along), domain.u_range()));
  }
}

/// The circle where the cone of sight from the eye, or the cylinder along the view, touches the sphere.
void SphereSilhouette(const sphere& shape, const Sight& sight, ENTITY_LIST& edges) {
  NOXposition centre = shape.centre;
  double radius = shape.radius;
  NOXvector toEye = sight.perspective ? sight.eye - shape.centre : -sight.direction;
  if (sight.perspective) {
    const double squared = toEye.len_sq();
    if (squared <= radius * radius) return;  // The eye is inside: the sphere shows no outline.
    // The touching circle lies radius^2 / distance from the centre towards the eye. For radius 3
    // and distance 5 that is 1.8, and the circle's radius is 3 * sqrt(1 - 9/25) = 2.4. The centre
    // has to be moved before the radius is overwritten.
    centre = shape.centre + (radius * radius / squared) * toEye;
    radius *= std::sqrt(1 - radius * radius / squared);
  }
  const NOXunit_vector normal(toEye);
  // The helper axis must not be nearly parallel to the normal, or the cross product would vanish
  // and leave no direction for the major axis.
  const NOXvector across = cross(normal, std::abs(normal.x()) < 0.9 ? NOXvector(1, 0, 0) : NOXvector(0, 1, 0));
  const auto circle = std::make_shared<ellipse>(centre, normal, radius * NOXunit_vector(across));
  edges.add(MakeEdge(circle, circle->param_range()));
}

/// Follows the zeros of (normal . line of sight) over a box of parameters.
class SilhouetteTracer {
 public:
  SilhouetteTracer(const surface& shape, const NOXpar_box& domain, const Sight& sight)
      : shape_(shape), domain_(domain), sight_(sight) {
    // A fifth of a grid cell on the shorter side of the box: for sides 6 and 1 it is 0.2 / 48,
    // about 0.0042. It is also the yardstick for the differences in Gradient and the distances in
    // AddEdges and Walk.
    step_ = 0.2 * std::min(domain.u_range().length(), domain.v_range().length()) / kGrid;
  }

  void AddEdges(ENTITY_LIST& edges) {
    std::vector<NOXpar_pos> seeds = Seeds();
    while (!seeds.empty()) {
      const std::vector<NOXpar_pos> chain = Trace(seeds.front());
      // One silhouette crosses many grid lines and so has many seeds. Those near the chain are
      // dropped, or it would be traced again. The chain holds its own seed, so at least one goes
      // each time and the loop ends.
      std::erase_if(seeds, [&](const NOXpar_pos& seed) {
        return std::ranges::any_of(chain, [&](const NOXpar_pos& p) { return ParamDistance(p, seed) < 2 * step_; });
      });
      if (chain.size() < 3) continue;
      std::vector<NOXposition> points;
      points.reserve(chain.size());
      for (const NOXpar_pos& p : chain) points.push_back(shape_.eval_position(p));
      const auto spline = spline_through_points(points);
      edges.add(MakeEdge(spline, spline->param_range()));
    }
  }

 private:
  static constexpr int kGrid = 48;
  static constexpr int kMostSteps = 20000;

  // The cosine of the angle between normal and sight. Both are unit vectors, so the distance from
  // the eye does not affect the size of the value.
  double Value(const NOXpar_pos& p) const {
    return dot(shape_.eval_normal(p), NOXunit_vector(sight_.at(shape_.eval_position(p))));
  }

  NOXpar_vec Gradient(const NOXpar_pos& p) const {
    const double h = 1e-3 * step_;
    return {(Value({p.u + h, p.v}) - Value({p.u - h, p.v})) / (2 * h),
            (Value({p.u, p.v + h}) - Value({p.u, p.v - h})) / (2 * h)};
  }

  /// The difference in each periodic parameter taken the short way round.
  double ParamDistance(const NOXpar_pos& a, const NOXpar_pos& b) const {
    double du = a.u - b.u, dv = a.v - b.v;
    if (shape_.periodic_u()) du = std::remainder(du, shape_.param_period_u());
    if (shape_.periodic_v()) dv = std::remainder(dv, shape_.param_period_v());
    return std::hypot(du, dv);
  }

  // A periodic parameter is not tested, so that a walk can run on across the seam.
  bool Inside(const NOXpar_pos& p) const {
    return (shape_.periodic_u() || domain_.u_range().contains(p.u)) &&
           (shape_.periodic_v() || domain_.v_range().contains(p.v));
  }

  /// Sign changes along lines of constant v, refined by bisection.
  std::vector<NOXpar_pos> Seeds() const {
    std::vector<NOXpar_pos> seeds;
    for (int j = 0; j <= kGrid; ++j) {
      const double v = domain_.v_range().interpolate(static_cast<double>(j) / kGrid);
      double lowU = domain_.u_range().start_pt(), low = Value({lowU, v});
      for (int i = 1; i <= kGrid; ++i) {
        const double u = domain_.u_range().interpolate(static_cast<double>(i) / kGrid), value = Value({u, v});
        // Zero counts as positive, so a root right on a grid point is found once: -1, 0, 1 changes
        // sign only in the first cell.
        if ((low < 0) != (value < 0)) {
          double a = lowU, b = u, atA = low;
          for (int step = 0; step < 50; ++step) {
            // The root stays between a and b: the end whose sign the midpoint shares moves to it.
            const double mid = 0.5 * (a + b), atMid = Value({mid, v});
            ((atMid < 0) == (atA < 0) ? a : b) = mid;
            if ((atMid < 0) == (atA < 0)) atA = atMid;
          }
          seeds.push_back({0.5 * (a + b), v});
        }
        lowU = u;
        low = value;
      }
    }
    return seeds;
  }

  /// Newton steps across the zero line.
  NOXpar_pos Corrected(NOXpar_pos p) const {
    for (int i = 0; i < 6; ++i) {
      const NOXpar_vec g = Gradient(p);
      const double squared = g.du * g.du + g.dv * g.dv;
      if (squared == 0) break;
      const double value = Value(p);
      // The shortest step that brings the linearised value to 0, straight along the gradient: a
      // value of 0.02 with gradient (0.4, 0) moves u by -0.05. A zero gradient has been ruled out
      // above, as it would divide by 0.
      p = {p.u - value * g.du / squared, p.v - value * g.dv / squared};
      if (std::abs(value) < 1e-13) break;
    }
    return p;
  }

  NOXpar_vec Tangent(const NOXpar_pos& p, const NOXpar_vec& previous) const {
    const NOXpar_vec g = Gradient(p);
    const double length = std::hypot(g.du, g.dv);
    NOXpar_vec t = length > 0 ? NOXpar_vec{-g.dv / length, g.du / length} : previous;
    // The gradient turned by a right angle may point either way along the curve. Keeping to the
    // previous direction stops the walk from turning back on itself.
    if (t.du * previous.du + t.dv * previous.dv < 0) t = -t;
    return t;
  }

  /// One way from the seed, until it leaves the box or comes back. Answers whether it came back.
  bool Walk(const NOXpar_pos& seed, NOXpar_vec direction, std::vector<NOXpar_pos>& chain) const {
    NOXpar_pos p = seed;
    for (int i = 0; i < kMostSteps; ++i) {
      direction = Tangent(p, direction);
      const NOXpar_pos next = Corrected({p.u + step_ * direction.du, p.v + step_ * direction.dv});
      if (!Inside(next)) return false;
      // The first points are near the seed anyway and are not tested. Later ones lie about a step
      // apart, so a walk that returns has a point within about half a step of the seed.
      if (i > 3 && ParamDistance(next, seed) < 0.9 * step_) return true;
      chain.push_back(next);
      p = next;
    }
    return false;
  }

  std::vector<NOXpar_pos> Trace(const NOXpar_pos& seed) const {
    const NOXpar_vec start = Tangent(seed, {1, 0});
    std::vector<NOXpar_pos> forward = {seed};
    if (Walk(seed, start, forward)) {
      // Repeating the seed itself, not the point a period further on, makes the first and last
      // points of the spline identical.
      forward.push_back(seed);
      return forward;
    }
    std::vector<NOXpar_pos> backward;
    Walk(seed, -start, backward);
    // The backward half does not hold the seed. Reversed and put in front, it gives one run from
    // end to end with the seed in it once.
    std::reverse(backward.begin(), backward.end());
    backward.insert(backward.end(), forward.begin(), forward.end());
    return backward;
  }

  const surface& shape_;
  NOXpar_box domain_;
  Sight sight_;
  double step_;
};

void AddSilhouettes(FACE* face, const NOXtransf* placement, const Sight& sight, ENTITY_LIST& edges) {
  check_entity(face);
  if (!face->geometry()) return;
  const surface_ptr shape =
      placement ? face->geometry()->equation().transformed(*placement) : face->geometry()->shape();
  const NOXbox box = placement ? get_face_box(face) * *placement : get_face_box(face);
  const NOXpar_box domain = shape->param_range_within(box);
  // A cone that is not circular fails this test and falls through to the tracer, which in turn
  // needs a finite box for its grid and step.
  if (const auto* round = dynamic_cast<const cone*>(shape.get()); round && round->circular()) {
    ConeSilhouettes(*round, domain, sight, edges);
  } else if (const auto* ball = dynamic_cast<const sphere*>(shape.get())) {
    SphereSilhouette(*ball, sight, edges);
  } else if (shape->type() != surface_type::kPlane && domain.finite()) {
    SilhouetteTracer(*shape, domain, sight).AddEdges(edges);
  }
}

}  // namespace

outcome api_silhouette_edges(FACE* face, const NOXtransf* placement, const NOXposition& eye, const NOXposition& target,
                             int perspective, ENTITY_LIST& edges) {
  return AppendInApiFrame(nullptr, edges, [&](ENTITY_LIST& made) {
    // Without a distance between the two there is no view direction. In perspective the target
    // serves for nothing but this check.
    if (same_point(eye, target)) sys_error(ApiError::kFailed);
    AddSilhouettes(face, placement, {eye, target - eye, perspective != 0}, made);
  });
}
