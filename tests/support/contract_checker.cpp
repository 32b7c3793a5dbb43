/*
 * Checks that a body's topology and pcurves keep the agreed terms, and measures its area and
 * volume by integrating over its faces. `ContractViolations` runs a `FaceChecker` on each face,
 * which tests the links before it evaluates geometry through them and reports the first fault it
 * meets. The measurements share `FaceIntegral`, which reduces a face to integrals along its
 * boundary loops and differs only in the density it is given.
 */
#include "tests/support/contract_checker.h"

#include <sstream>

#include "host/pcurves/face_track.h"
#include "host/topology/queries.h"
#include "host/topology/traversal.h"

namespace {

constexpr int kSamplesPerCoedge = 24;
// Measured in surface parameters, unlike `terms_.gap`, which limits distances in space.
constexpr double kParameterTolerance = 1e-7;

using Polygon = std::vector<NOXpar_pos>;

const pcurve& TrackOf(const COEDGE* coedge) { return coedge->geometry()->equation(); }

NOXposition PointOf(const COEDGE* coedge, double t) {
  // The coedge's parameter runs in its own direction. On a reversed coedge it is the negated curve
  // parameter, so t = -2 reads the curve at 2.
  return coedge->edge()->geometry()->equation().eval_position(coedge->sign_along_curve() * t);
}

Polygon PolygonOf(const LOOP* loop) {
  constexpr int kCornersPerCoedge = 64;
  Polygon polygon;
  for (const COEDGE* coedge : loop->coedges()) {
    for (int i = 0; i <= kCornersPerCoedge; ++i) {
      polygon.push_back(TrackOf(coedge).eval_position(coedge->param_range().interpolate(1.0 * i / kCornersPerCoedge)));
    }
  }
  return polygon;
}

/// How often the polygon runs anticlockwise round the point.
int WindingNumber(const Polygon& polygon, const NOXpar_pos& point) {
  double angle = 0;
  for (size_t i = 0; i < polygon.size(); ++i) {
    const NOXpar_vec from = polygon[i] - point;
    const NOXpar_vec to = polygon[(i + 1) % polygon.size()] - point;
    // Each term is the signed angle under which the point sees one side. A square round the point
    // gives four times pi / 2, hence 1, or -1 if it runs clockwise; a point outside gets 0.
    angle += std::atan2(cross(from, to), dot(from, to));
  }
  return static_cast<int>(std::lround(angle / (2 * M_PI)));
}

// Serves for one face and holds references to the surface, terms and report, which must outlive
// it.
class FaceChecker {
 public:
  FaceChecker(const FACE* face, const ContractTerms& terms, std::ostream& report)
      : face_(face), shape_(face->geometry()->equation()), terms_(terms), report_(report) {}

  void Check() {
    for (const LOOP* loop : face_->loops()) {
      Expect(loop->face() == face_, "a loop names another face");
      for (const COEDGE* coedge : loop->coedges()) CheckLinks(loop, coedge);
    }
    // The pcurve checks follow pointers that the link checks have just found to be set, so they
    // must not run after a fault.
    if (failed_) return;
    for (const LOOP* loop : face_->loops()) {
      for (const COEDGE* coedge : loop->coedges()) CheckPcurve(coedge);
    }
    CheckLoopTypes();
  }

 private:
  void Expect(bool condition, const char* fault, double measure = 0) {
    // Only the first fault of a face is written. The caller is not stopped, so it must itself
    // return before using something that the failed condition was meant to ensure.
    if (condition || failed_) return;
    report_ << shape_.type_name() << " face " << face_->id() << ": " << fault << " (" << measure << ")\n";
    failed_ = true;
  }

  // A NaN measure fails the comparison and so counts as a fault.
  void ExpectAtMost(double measure, double limit, const char* fault) { Expect(measure <= limit, fault, measure); }

  void CheckLinks(const LOOP* loop, const COEDGE* coedge) {
    const EDGE* const edge = coedge->edge();
    const COEDGE* const partner = coedge->partner();
    Expect(coedge->loop() == loop && coedge->next()->previous() == coedge, "a ring is broken");
    Expect(coedge->end() == coedge->next()->start(), "neighbours share no vertex");
    Expect(edge->is_consistent() && coedge->start()->is_consistent(), "an edge or vertex is inconsistent");
    Expect(!edge->is_point(), "a pole or a sliver has a coedge");
    const double period = edge->geometry() ? edge->geometry()->equation().param_period() : 0;
    // The edge counts as closed when its range covers a full period, give or take rounding. A
    // curve without a period, or an edge without a curve, has period 0 and never does.
    const bool closes = period > 0 && edge->curve_range().length() >= period * (1 - 1e-12);
    Expect(!closes || edge->start() == edge->end(), "a closed edge has two vertices");
    Expect(edge->curve_range().finite() && coedge->geometry(), "a coedge has no range or no pcurve");
    Expect(partner || !terms_.solid, "an edge of a solid has one use");
    if (!partner) return;
    Expect(partner->sense() != coedge->sense(), "the uses of an edge run the same way");
    Expect(partner->face() != face_, "an edge is used twice");
  }

  void CheckPcurve(const COEDGE* coedge) {
    const pcurve& track = TrackOf(coedge);
    const NOXinterval range = coedge->param_range();
    Expect(track.param_range() == range, "a pcurve has another range than its coedge");
    ExpectAtMost(distance(PointOf(coedge, range.start_pt()), coedge->start()->coords()), terms_.gap,
                 "an edge misses its vertex");
    for (int i = 0; i <= kSamplesPerCoedge; ++i) {
      const double t = range.interpolate(1.0 * i / kSamplesPerCoedge);
      // Both sides are evaluated at the same t, so a pcurve that traces the right path at another
      // pace fails too.
      ExpectAtMost(distance(shape_.eval_position(track.eval_position(t)), PointOf(coedge, t)), terms_.gap,
                   "a pcurve leaves its edge");
    }
    CheckDerivative(track, range.interpolate(0.37));

    const NOXpar_pos end = track.end();
    const NOXpar_vec jump = TrackOf(coedge->next()).start() - end;
    for (const par_axis axis : kParAxes) {
      // Where one parameter is singular, as at a pole, the other may jump, since its values all
      // mean the same point there. The jump is not reduced by a period, so a loop must close in
      // the parameters themselves.
      if (shape_.singular(other(axis), end[other(axis)])) continue;
      ExpectAtMost(std::abs(jump[axis]), kParameterTolerance, "two pcurves do not meet");
    }
  }

  void CheckDerivative(const pcurve& track, double t) {
    const double step = 1e-5 * track.param_range().length();
    const NOXpar_vec difference = track.eval_position(t + step) - track.eval_position(t - step);
    // Compares f(t + h) - f(t - h) with 2h f'(t). The constant in the limit below leaves room for
    // rounding when the difference is nearly zero.
    const double error = (difference - 2 * step * track.eval_deriv(t)).len();
    ExpectAtMost(error, (1e-4 + terms_.gap) * difference.len() + 1e-10, "a pcurve's derivative is wrong");
  }

  void CheckLoopTypes() {
    std::vector<const LOOP*> peripheries;
    std::vector<const LOOP*> holes;
    for (const LOOP* loop : face_->loops()) {
      const loop_type type = get_loop_type(loop);
      Expect(type == loop_type::kPeriphery || type == loop_type::kHole, "a loop winds round a period");
      (type == loop_type::kHole ? holes : peripheries).push_back(loop);
    }
    Expect(peripheries.size() == 1, "there is not one periphery", static_cast<double>(peripheries.size()));
    // `front` below needs a periphery, which the failed check alone would not guarantee.
    if (failed_ || holes.empty()) return;
    const Polygon outline = PolygonOf(peripheries.front());
    for (const LOOP* hole : holes) {
      const NOXpar_pos point = TrackOf(hole->start()).eval_position(hole->start()->param_range().interpolate(0.37));
      // The periphery runs anticlockwise in the parameters on a forward face and clockwise on a
      // reversed one. One point of the hole stands for all of it.
      Expect(WindingNumber(outline, point) == sign_of(face_->sense()), "a hole lies outside the periphery");
    }
  }

  const FACE* face_;
  const surface& shape_;
  const ContractTerms& terms_;
  std::ostream& report_;
  bool failed_ = false;
};

/// Gauss's three-point rule on equal panels.
template <class Function>
double Integrate(const Function& function, double from, double to, int panels) {
  const double half = (to - from) / (2 * panels);
  const double reach = half * std::sqrt(0.6);
  double sum = 0;
  for (int i = 0; i < panels; ++i) {
    const double middle = from + (2 * i + 1) * half;
    // The nodes lie at the middle and sqrt(0.6) half-widths to each side, with weights 5, 8 and 5
    // ninths. For x * x from 0 to 2 in one panel the sum is 5 * 3.2 + 8 = 24, and 24 / 9 is the
    // exact 8 / 3.
    sum += 5 * function(middle - reach) + 8 * function(middle) + 5 * function(middle + reach);
  }
  return sum * half / 9;
}

/// By Green's theorem: the integral of `density` over the strip from the face's low side to its boundary, summed along
/// the boundary. `density` (a surface and a point of it with first derivatives) is taken per unit of u and v.
template <class Density>
double FaceIntegral(const FACE* face, const Density& density) {
  const FaceChart chart(*face);
  std::vector<LoopTrack> loops = track_loops(chart, *face);
  const NOXpar_box box = arrange_loops(chart, loops);
  const auto has = [&](const auto& test) { return std::any_of(loops.begin(), loops.end(), test); };
  const bool windsU = has([](const LoopTrack& loop) { return loop.type() == loop_type::kWindsU; });
  // Strips run across the direction in which a loop winds, so each starts at the low side of the
  // box and ends on the boundary.
  const par_axis across = windsU ? par_axis::kV : par_axis::kU;
  const par_axis along = other(across);

  const int stripPanels = chart.shape()->type() == surface_type::kSpline ? 37 : 3;
  const auto strip = [&](NOXpar_pos uv) {
    const auto along = [&](double x) {
      uv[across] = x;
      return density(chart.shape()->eval(uv, 1));
    };
    // The upper limit is passed by value before `along` overwrites `uv[across]`. Inside this
    // lambda `along` is the function, elsewhere the axis.
    return Integrate(along, box[across].start_pt(), double{uv[across]}, stripPanels);
  };

  double area = 0;
  for (const LoopTrack& loop : loops) {
    for (const TrackArc& arc : loop.arcs()) {
      const auto rate = [&](double t) { return strip(arc.track.eval_position(t)) * arc.track.eval_deriv(t)[along]; };
      const NOXinterval& range = arc.track.param_range();
      area += Integrate(rate, range.start_pt(), range.end_pt(), stripPanels + (arc.track.is_linear() ? 0 : 24));
    }
  }
  // On an anticlockwise unit square with density 1, strips in u collect +1 on the right side,
  // while strips in v collect -1 on the top, which runs backwards in u. Hence the change of sign.
  area *= windsU ? -chart.orientation() : chart.orientation();

  const auto boundsFromAbove = [](const LoopTrack& loop) {
    return loop.type() == loop_type::kPeriphery || (loop.winds() && !loop.is_lower_rim());
  };
  // With only holes or lower rims, or no loops, the boundary sum lacks the part up to the high
  // side, so the strips over the full box are added.
  if (has(boundsFromAbove)) return area;
  const auto fullStrip = [&](double y) {
    NOXpar_pos uv = box.high();
    uv[along] = y;
    return strip(uv);
  };
  return area + Integrate(fullStrip, box[along].start_pt(), box[along].end_pt(), stripPanels);
}

}  // namespace

std::string ContractViolations(BODY* body, const ContractTerms& terms) {
  std::ostringstream report;
  ForEachFace(body, [&](const FACE* face) { FaceChecker(face, terms, report).Check(); });
  return report.str();
}

double FaceArea(const FACE* face) {
  // The length of du x dv is the area of surface per unit of u and v.
  return FaceIntegral(face, [](const surface_point& at) { return cross(at.du, at.dv).len(); });
}

double SurfaceArea(BODY* body) {
  double area = 0;
  ForEachFace(body, [&](const FACE* face) { area += FaceArea(face); });
  return area;
}

double EnclosedVolume(BODY* body) {
  // By the divergence theorem, a third of the flux out through the faces of the position vector, taken from a point
  // nearby so that far from the origin it does not drown in rounding.
  const NOXposition centre = get_body_box(body).mid();
  double volume = 0;
  ForEachFace(body, [&](const FACE* face) {
    const double flux =
        FaceIntegral(face, [&](const surface_point& at) { return dot(at.point - centre, cross(at.du, at.dv)); });
    // The sense turns du x dv outwards. The choice of centre cancels out only if the faces close
    // up, so the body must be a closed solid.
    volume += sign_of(face->sense()) * flux / 3;
  });
  return volume;
}
