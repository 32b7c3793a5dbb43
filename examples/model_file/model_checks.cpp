#include "examples/model_file/model_checks.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>

#include "examples/model_file/word_reader.h"
#include "host/geometry/analytic_surfaces.h"
#include "host/geometry/angles.h"
#include "host/geometry/nearest_point.h"
#include "host/geometry/spline_curve.h"
#include "host/geometry/spline_surface.h"

namespace {

/// The widest gap between an edge and its faces that the format allows, as a share of the model's size.
constexpr double kGapPerSize = 1e-3;
/// How far beyond the rest of the model a control point may lie, in sizes of it. A control point lies off its spline
/// by about the spline's own size at the most; one that lies a hundred times as far off as the model is big belongs
/// to a spline that the model's edges cannot be bounded by (a control point moved 1e8 or 1e15 away).
constexpr double kFarestControlPoint = 100;
/// Pieces of a whole turn of an ellipse between the points at which it is measured.
constexpr int kPiecesPerTurn = 8;

/// Pieces between the points at which an edge is measured, from its ends: enough to see a line's chord across a
/// curved face, an arc's turn, and a bulge of each polynomial span of a spline. A gap of about the span's degree that
/// vanishes at both its ends vanishes at fewer points between them than the degree less one at which it is measured.
int PiecesOf(const EDGE& edge) {
  const curve& shape = edge.geometry()->equation();
  if (const auto* spline = dynamic_cast<const spline_curve*>(&shape)) {
    const int spans = static_cast<int>(spline->basis.breaks().size()) - 1;
    return std::max(spline->basis.degree, 2) * std::max(spans, 1);
  }
  if (shape.type() == curve_type::kEllipse) {
    const double turns = std::min(edge.curve_range().length() / kFullTurn, 1.0);
    return std::max(2, static_cast<int>(std::ceil(kPiecesPerTurn * turns)));
  }
  return 2;
}

std::vector<NOXposition> PointsAlong(const EDGE& edge) {
  const NOXinterval range = edge.curve_range();
  const curve& shape = edge.geometry()->equation();
  const int pieces = PiecesOf(edge);
  std::vector<NOXposition> points;
  for (int i = 0; i <= pieces; ++i)
    points.push_back(shape.eval_position(range.interpolate(static_cast<double>(i) / pieces)));
  return points;
}

/// The points at which the edges of a model are measured, each worked out once for all the checks.
class EdgePoints {
 public:
  explicit EdgePoints(const ModelRecords& model) {
    for (const auto& [edge, line] : model.edges) {
      if (edge->geometry()) points_.emplace(edge, PointsAlong(*edge));
    }
  }

  /// Only for an edge with a curve.
  const std::vector<NOXposition>& of(const EDGE& edge) const { return points_.at(&edge); }

 private:
  std::unordered_map<const EDGE*, std::vector<NOXposition>> points_;
};

/// The box of whatever is given exactly by the numbers of its record: vertices, lines, ellipses, spheres and tori.
/// Splines are measured against it.
NOXbox ExactBox(const ModelRecords& model, const EdgePoints& edgePoints) {
  NOXbox box;
  for (const auto& [vertex, line] : model.vertices) box |= NOXbox(vertex->coords());
  for (const auto& [edge, line] : model.edges) {
    if (!edge->geometry() || edge->geometry()->equation().type() == curve_type::kSpline) continue;
    for (const NOXposition& point : edgePoints.of(*edge)) box |= NOXbox(point);
  }
  for (const auto& [face, line] : model.faces) {
    const surface& shape = face->geometry()->equation();
    if (shape.type() == surface_type::kSphere || shape.type() == surface_type::kTorus) {
      box |= shape.bound(shape.param_range());
    }
  }
  return box;
}

bool LiesFarOff(std::span<const control_point> points, const NOXbox& box) {
  const double reach = kFarestControlPoint * box.diagonal().len();
  return std::ranges::any_of(points, [&](const control_point& point) { return !box.contains(point.position, reach); });
}

void CheckControlPoints(const ModelRecords& model, const NOXbox& box) {
  if (box.empty()) return;
  for (const auto& [edge, line] : model.edges) {
    const auto* const shape =
        edge->geometry() ? dynamic_cast<const spline_curve*>(&edge->geometry()->equation()) : nullptr;
    if (shape && LiesFarOff(shape->controlPoints, box)) {
      WordReader::FailAt(line, "the spline reaches far off the model");
    }
  }
  for (const auto& [face, line] : model.faces) {
    const auto* const shape = dynamic_cast<const spline*>(&face->geometry()->equation());
    if (shape && LiesFarOff(shape->controlPoints, box)) {
      WordReader::FailAt(line, "the spline reaches far off the model");
    }
  }
}

/// The widest gap that the format allows, from the size of the whole model.
double WidestGap(const ModelRecords& model, const EdgePoints& edgePoints, const NOXbox& exactBox) {
  NOXbox box = exactBox;
  for (const auto& [edge, line] : model.edges) {
    if (!edge->geometry()) continue;
    for (const NOXposition& point : edgePoints.of(*edge)) box |= NOXbox(point);
  }
  return kGapPerSize * box.diagonal().len();
}

bool IsWithin(const surface& shape, const NOXpar_pos& foot, const NOXposition& point, double widestGap) {
  return distance(shape.eval_position(foot), point) <= widestGap;
}

/// Whether one of the points lies off the surface by more than `widestGap`; any foot within it will do. The points
/// follow each other along a curve, so on a spline each descends to a foot from that of the one before, and the
/// first from the middle of the spline. Only a point that finds none so is searched for over the whole spline, whose
/// search would first have to be built. Other surfaces give their feet in closed form.
bool AnyOff(const surface& shape, std::span<const NOXposition> points, double widestGap) {
  const bool descends = shape.type() == surface_type::kSpline;
  const NOXpar_box range = shape.param_range();
  NOXpar_pos foot =
      descends ? NOXpar_pos{range.u_range().interpolate(0.5), range.v_range().interpolate(0.5)} : NOXpar_pos{};
  for (const NOXposition& point : points) {
    if (descends) foot = descend_to_nearest(shape, point, foot, widestGap / kGapPerSize);
    if (!descends || !IsWithin(shape, foot, point, widestGap)) foot = shape.param(point);
    if (!IsWithin(shape, foot, point, widestGap)) return true;
  }
  return false;
}

/// The points of a use of an edge but the one where it ends: the next use in the loop starts there.
std::span<const NOXposition> PointsOfUse(std::span<const NOXposition> points, const COEDGE& coedge) {
  return coedge.sign_along_curve() > 0 ? points.first(points.size() - 1) : points.last(points.size() - 1);
}

/// Each edge against each of its faces; the tip of a cone, which has no curve, by its vertex.
void CheckEdgesOnFaces(const ModelRecords& model, const EdgePoints& edgePoints, double widestGap) {
  for (const auto& [edge, line] : model.edges) {
    const NOXposition apex[] = {edge->start_pos()};
    for (const COEDGE* coedge : edge->coedges()) {
      const std::span<const NOXposition> points = edge->geometry() ? PointsOfUse(edgePoints.of(*edge), *coedge) : apex;
      if (AnyOff(coedge->face()->geometry()->equation(), points, widestGap)) {
        WordReader::FailAt(line, edge->geometry() ? "the edge lies off its face" : "the apex lies off its face");
      }
    }
  }
}

int LineOf(const ModelRecords& model, const FACE* face) {
  return std::ranges::find(model.faces, face, &Record<FACE>::entity)->line;
}

/// An edge is used at most once in each sense. That it is used in both on a solid is how a cut-off file shows, and
/// the body's reader tells it.
void CheckEdgeUses(const ModelRecords& model) {
  for (const auto& [edge, line] : model.edges) {
    if (!edge->geometry()) continue;
    bool usedForward = false;
    bool usedReversed = false;
    for (const COEDGE* coedge : edge->coedges()) {
      bool& used = coedge->sense() == Sense::kForward ? usedForward : usedReversed;
      if (std::exchange(used, true)) {
        WordReader::FailAt(LineOf(model, coedge->face()), "the face uses an edge in the same sense as another face");
      }
    }
  }
}

/// Points spread over the whole of a surface that closes on itself; a face without loops covers it all.
std::vector<NOXposition> PointsAllOver(const surface& shape) {
  constexpr double kFractions[][2] = {{0.3, 0.6}, {0.7, 0.2}, {0.55, 0.45}};
  const NOXpar_box range = shape.param_range();
  std::vector<NOXposition> points;
  for (const auto& [u, v] : kFractions) {
    points.push_back(shape.eval_position({range.u_range().interpolate(u), range.v_range().interpolate(v)}));
  }
  return points;
}

/// Faces without loops (whole spheres, tori and closed splines) have no edges to tell that one of them is given twice.
void CheckWholeFacesDiffer(const ModelRecords& model, double widestGap) {
  std::vector<Record<FACE>> seen;
  for (const Record<FACE>& record : model.faces) {
    if (record.entity->loop()) continue;
    const std::vector<NOXposition> points = PointsAllOver(record.entity->geometry()->equation());
    for (const auto& [face, line] : seen) {
      if (face->shell() == record.entity->shell() && !AnyOff(face->geometry()->equation(), points, widestGap)) {
        WordReader::FailAt(record.line, "the face is given twice");
      }
    }
    seen.push_back(record);
  }
}

/// Twice the area that a loop encloses, along the normal `up` of its plane, from the polygon through points of its
/// edges.
double TwiceAreaWithin(const LOOP& loop, const NOXvector& up, const EdgePoints& edgePoints) {
  std::vector<NOXposition> corners;
  for (const COEDGE* coedge : loop.coedges()) {
    if (!coedge->edge()->geometry()) continue;  // A point, which encloses nothing.
    std::vector<NOXposition> points = edgePoints.of(*coedge->edge());
    if (coedge->sign_along_curve() < 0) std::ranges::reverse(points);
    corners.insert(corners.end(), points.begin(), points.end() - 1);
  }
  NOXvector twiceArea;
  if (corners.empty()) return 0;
  for (std::size_t i = 0; i < corners.size(); ++i) {
    twiceArea += cross(corners[i] - corners[0], corners[(i + 1) % corners.size()] - corners[0]);
  }
  return dot(twiceArea, up);
}

/// The area that the loops of a face on a cone enclose in its parameters, u along the rulings and v round the axis:
/// by Green's theorem the sum over the loops of the integral of u dv, taken along the points at which the edges are
/// measured, signed by the turn of the loops round the face in the parameters. Round the tip, whether a loop of its
/// own or a corner of another, v turns back as far as it turns along all the rest.
double ParameterArea(const FACE& face, const cone& shape, const EdgePoints& edgePoints) {
  double area = 0;
  double turn = 0;
  std::optional<double> tip;
  for (const LOOP* loop : face.loops()) {
    for (const COEDGE* coedge : loop->coedges()) {
      if (!coedge->edge()->geometry()) {
        tip = shape.param(coedge->edge()->start_pos()).u;
        continue;
      }
      std::vector<NOXposition> points = edgePoints.of(*coedge->edge());
      if (coedge->sign_along_curve() < 0) std::ranges::reverse(points);
      NOXpar_pos last = shape.param(points.front());
      for (std::size_t i = 1; i < points.size(); ++i) {
        const NOXpar_pos next = shape.param(points[i]);
        if (shape.singular_u(last.u) || shape.singular_u(next.u)) {
          // At the tip v has no value: the loop turns there as the tip's own loop would.
          tip = shape.singular_u(last.u) ? last.u : next.u;
        } else {
          const double step = std::remainder(next.v - last.v, kFullTurn);
          area += 0.5 * (last.u + next.u) * step;
          turn += step;
        }
        last = next;
      }
    }
  }
  return tip ? area - *tip * turn : area;
}

/// The middle of the first edge of a face that has a curve; none for a face without any.
std::optional<NOXposition> PointBesideTip(const FACE& face, const EdgePoints& edgePoints) {
  for (const LOOP* loop : face.loops()) {
    for (const COEDGE* coedge : loop->coedges()) {
      if (coedge->edge()->geometry()) return edgePoints.of(*coedge->edge())[1];
    }
  }
  return std::nullopt;
}

/// Whether the parameters of a cone turn round its points as its natural normal does.
bool TurnsWithNormal(const cone& shape, const NOXpar_pos& at) {
  const surface_point point = shape.eval(at, 1);
  return dot(cross(point.du, point.dv), shape.eval_normal(at)) > 0;
}

/// A face lies to the left of its loops seen from the side to which it points. So on a plane its outer loop winds
/// round that normal and its holes against it, and their areas add up to that of the face; on a cone its area in the
/// parameters is positive where they turn round as the face's normal does. Loops that wind the other way bound the
/// rest of the surface, which has no end.
void CheckFacesBounded(const ModelRecords& model, const EdgePoints& edgePoints) {
  for (const auto& [face, line] : model.faces) {
    const surface& shape = face->geometry()->equation();
    const double sense = face->sense() == Sense::kForward ? 1 : -1;
    double area = 0;
    if (const auto* flat = dynamic_cast<const plane*>(&shape)) {
      for (const LOOP* loop : face->loops()) area += TwiceAreaWithin(*loop, sense * flat->normal, edgePoints);
    } else if (const auto* round = dynamic_cast<const cone*>(&shape)) {
      const std::optional<NOXposition> point = PointBesideTip(*face, edgePoints);
      if (!point) continue;
      area =
          (TurnsWithNormal(*round, round->param(*point)) ? sense : -sense) * ParameterArea(*face, *round, edgePoints);
    } else {
      continue;
    }
    if (!(area > 0)) WordReader::FailAt(line, "the loops wind against the face's normal");
  }
}

}  // namespace

void CheckModel(const ModelRecords& model) {
  const EdgePoints edgePoints(model);
  const NOXbox exactBox = ExactBox(model, edgePoints);
  CheckControlPoints(model, exactBox);
  const double widestGap = WidestGap(model, edgePoints, exactBox);
  CheckEdgesOnFaces(model, edgePoints, widestGap);
  CheckEdgeUses(model);
  CheckWholeFacesDiffer(model, widestGap);
  CheckFacesBounded(model, edgePoints);
}
