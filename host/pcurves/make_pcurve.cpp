/*
 * Works out the track of a coedge in the parameter plane of its face's surface. On a plane the
 * path is projected: a straight edge needs just its two ends, and any other gets a PlanarShape
 * that projects on demand. On other surfaces a Tracker inverts the surface at one seed point,
 * extends a straight line from there to both ends, and keeps that line if it stays close to the
 * path at some probes. Otherwise the same seed, path and poles go to an InvertedShape, which
 * inverts the surface at each evaluation.
 */
#include "host/pcurves/make_pcurve.h"

#include "host/geometry/analytic_surfaces.h"
#include "host/pcurves/inverted_shape.h"

namespace {

/// A straight track stands for the exact one when it is this close, or about as close as the edge is to the surface.
constexpr double kLinearTolerance = 1e-9;
constexpr double kLinearTolerancePerGap = 2;
/// Fractions of a range at which no symmetry of a model makes anything special happen.
constexpr double kSeedFraction = 0.4871;
constexpr double kProbeFractions[] = {0.1709, 0.7321, 0.9137};

/// A path in the coordinates of a plane.
class PlanarShape final : public pcurve_shape {
 public:
  PlanarShape(const plane& sheet, CoedgePath path)
      : root_(sheet.root), xDirection_(sheet.xDirection), yDirection_(sheet.yDirection), path_(std::move(path)) {}

  NOXpar_pos position(double t) const override { return NOXpar_pos() + project(path_.position(t) - root_); }

  pcurve_point eval(double t) const override {
    const curve_point at = path_.eval(t);
    // Projection on fixed axes is linear, so the track's derivative is the projection of the
    // path's; the root is taken off the point alone.
    return {t, NOXpar_pos() + project(at.point - root_), project(at.first)};
  }

  std::vector<pcurve_point> sketch(const NOXinterval& range) const override {
    const std::vector<double> params = path_.sample_params(range);
    std::vector<pcurve_point> points(params.size());
    std::transform(params.begin(), params.end(), points.begin(), [this](double t) { return eval(t); });
    return points;
  }

 private:
  NOXpar_vec project(const NOXvector& vector) const { return {dot(vector, xDirection_), dot(vector, yDirection_)}; }

  NOXposition root_;
  NOXvector xDirection_;
  NOXvector yDirection_;
  CoedgePath path_;
};

pcurve planar_pcurve(const plane& sheet, const COEDGE& coedge) {
  const NOXposition& start = coedge.start()->coords();
  const NOXposition& end = coedge.end()->coords();
  if (coedge.edge()->geometry()->equation().type() == curve_type::kStraight) {
    return {coedge.param_range(), sheet.param(start), sheet.param(end)};
  }
  return {coedge.param_range(), {}, {}, std::make_shared<PlanarShape>(sheet, CoedgePath(coedge, start, end))};
}

/// Finds the track of a coedge on a curved surface.
class Tracker {
 public:
  Tracker(const FaceChart& chart, const COEDGE& coedge)
      : chart_(chart),
        shape_(*chart.shape()),
        poles_{chart.pole_at(coedge.start()->coords()), chart.pole_at(coedge.end()->coords())},
        start_(poles_.start ? poles_.start->point : coedge.start()->coords()),
        end_(poles_.end ? poles_.end->point : coedge.end()->coords()),
        path_(coedge, start_, end_) {
    // The seed keeps away from the ends, since a pole there leaves one parameter undetermined. A
    // range of 0 to 10 puts it at 4.871.
    seed_.t = path_.range().interpolate(kSeedFraction);
    const curve_point at = path_.eval(seed_.t);
    seed_.position = shape_.param(at.point);
    const surface_point foot = shape_.eval(seed_.position, 1);
    seed_.derivative = param_displacement(foot, at.first);
    gap_ = std::max(path_.bend(), distance(foot.point, at.point));
  }

  pcurve track() const {
    const NOXinterval& range = path_.range();
    pcurve line(range, end_of_line(range.start_pt(), start_, poles_.start),
                end_of_line(range.end_pt(), end_, poles_.end));
    // A range without length has nothing between its ends to probe, so the line is taken as it is.
    if (range.length() == 0 || follows_path(line)) return line;
    return {range, {}, {}, std::make_shared<InvertedShape>(chart_, path_, poles_, seed_)};
  }

 private:
  /// Where the track ends if it is straight, as that of an isoparameter line is.
  NOXpar_pos end_of_line(double t, const NOXposition& point, const Pole* pole) const {
    // Extends the tangent at the seed. From t = 4.871, u = 1 and du/dt = 0.1, the guess at t = 10
    // is u = 1.5129. The guess also settles the period in which the foot is sought; at a pole it
    // supplies the free parameter, which the point itself cannot give.
    NOXpar_pos uv = seed_.position + (t - seed_.t) * seed_.derivative;
    if (!pole) return find_foot(shape_, point, uv);
    uv[pole->axis] = pole->value;
    return uv;
  }

  bool follows_path(const pcurve& line) const {
    const auto miss = [&](double t) {
      return distance(shape_.eval_position(line.eval_position(t)), path_.position(t));
    };
    const double gap = std::max({gap_, miss(path_.range().start_pt()), miss(path_.range().end_pt())});
    // An edge lying 1e-7 off its surface gets 1e-9 + 2 * 1e-7 = 2.01e-7, if NOXresfit is larger
    // than that gap. The cap keeps a very loose edge from passing any line as a fit.
    const double tolerance = kLinearTolerance + kLinearTolerancePerGap * std::min(gap, NOXresfit);
    const auto fitsAt = [&](double t) { return miss(t) <= tolerance; };
    for (const double fraction : kProbeFractions) {
      if (!fitsAt(path_.range().interpolate(fraction))) return false;
    }
    // A spline can leave the line locally between the three probes, so its own sample parameters
    // are tested too.
    if (path_.type() != curve_type::kSpline) return true;
    const std::vector<double> params = path_.sample_params(path_.range());
    return std::all_of(params.begin(), params.end(), fitsAt);
  }

  const FaceChart& chart_;
  const surface& shape_;
  // From here to path_ the order of declaration matters: the ends are initialised from the poles,
  // and the path from the ends.
  PathPoles poles_;
  NOXposition start_;
  NOXposition end_;
  CoedgePath path_;
  pcurve_point seed_;
  double gap_;
};

}  // namespace

pcurve make_pcurve(const FaceChart& chart, const COEDGE& coedge) {
  const surface& shape = *chart.shape();
  // The type test is what makes the cast valid.
  if (shape.type() == surface_type::kPlane) return planar_pcurve(static_cast<const plane&>(shape), coedge);
  return Tracker(chart, coedge).track();
}
