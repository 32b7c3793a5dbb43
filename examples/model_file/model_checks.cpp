#include "examples/model_file/model_checks.h"

#include <algorithm>
#include <map>
#include <string>

#include "examples/model_file/word_reader.h"
#include "host/geometry/analytic_surfaces.h"
#include "host/geometry/spline_curve.h"
#include "host/geometry/spline_surface.h"

namespace {

/// The widest gap between an edge and its faces that the format allows, as a share of the model's size.
constexpr double kGapPerSize = 1e-3;
/// How far beyond the rest of the model a control point may lie, in sizes of it. A control point lies off its spline
/// by about the spline's own size at the most; one that lies a hundred times as far off as the model is big belongs
/// to a spline that the model's edges cannot be bounded by (a control point moved 1e8 or 1e15 away).
constexpr double kFarestControlPoint = 100;
/// Points at which an edge is measured: its ends and as many pieces between, which sees a bulge of any spline of the
/// gallery's degrees and a circle's turn.
constexpr int kPiecesPerEdge = 8;

std::vector<NOXposition> PointsOf(const EDGE& edge) {
  const NOXinterval range = edge.curve_range();
  const curve& shape = edge.geometry()->equation();
  std::vector<NOXposition> points;
  for (int i = 0; i <= kPiecesPerEdge; ++i) {
    points.push_back(shape.eval_position(range.interpolate(static_cast<double>(i) / kPiecesPerEdge)));
  }
  return points;
}

/// The box of whatever is given exactly by the numbers of its record: vertices, lines, ellipses, spheres and tori.
/// Splines are measured against it.
NOXbox ExactBox(const ModelRecords& model) {
  NOXbox box;
  for (const auto& [vertex, line] : model.vertices) box |= NOXbox(vertex->coords());
  for (const auto& [edge, line] : model.edges) {
    if (!edge->geometry() || edge->geometry()->equation().type() == curve_type::kSpline) continue;
    for (const NOXposition& point : PointsOf(*edge)) box |= NOXbox(point);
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

void CheckControlPoints(const ModelRecords& model) {
  const NOXbox box = ExactBox(model);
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

NOXbox WholeBox(const ModelRecords& model) {
  NOXbox box = ExactBox(model);
  for (const auto& [edge, line] : model.edges) {
    if (!edge->geometry()) continue;
    for (const NOXposition& point : PointsOf(*edge)) box |= NOXbox(point);
  }
  return box;
}

bool IsOff(const surface& shape, const NOXposition& point, double widestGap) {
  return !(distance(surface_point_perp(shape, point), point) <= widestGap);
}

/// Each edge against each of its faces; the tip of a cone, which has no curve, by its vertex.
void CheckEdgesOnFaces(const ModelRecords& model) {
  const double widestGap = kGapPerSize * WholeBox(model).diagonal().len();
  for (const auto& [edge, line] : model.edges) {
    const std::vector<NOXposition> points =
        edge->geometry() ? PointsOf(*edge) : std::vector<NOXposition>{edge->start_pos()};
    for (const COEDGE* coedge : edge->coedges()) {
      const surface& shape = coedge->face()->geometry()->equation();
      if (std::ranges::any_of(points, [&](const NOXposition& point) { return IsOff(shape, point, widestGap); })) {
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
    std::map<Sense, const COEDGE*> uses;
    for (const COEDGE* coedge : edge->coedges()) {
      if (!uses.emplace(coedge->sense(), coedge).second) {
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
void CheckWholeFacesDiffer(const ModelRecords& model) {
  const double widestGap = kGapPerSize * WholeBox(model).diagonal().len();
  std::vector<Record<FACE>> seen;
  for (const Record<FACE>& record : model.faces) {
    if (record.entity->loop()) continue;
    const std::vector<NOXposition> points = PointsAllOver(record.entity->geometry()->equation());
    for (const auto& [face, line] : seen) {
      const surface& earlier = face->geometry()->equation();
      const bool onEarlier =
          std::ranges::none_of(points, [&](const NOXposition& p) { return IsOff(earlier, p, widestGap); });
      if (face->shell() == record.entity->shell() && onEarlier) {
        WordReader::FailAt(record.line, "the face is given twice");
      }
    }
    seen.push_back(record);
  }
}

/// Twice the area that a loop encloses, along the normal `up` of its plane, from the polygon through points of its
/// edges.
double TwiceAreaWithin(const LOOP& loop, const NOXunit_vector& up) {
  std::vector<NOXposition> corners;
  for (const COEDGE* coedge : loop.coedges()) {
    if (!coedge->edge()->geometry()) continue;  // A point, which encloses nothing.
    std::vector<NOXposition> points = PointsOf(*coedge->edge());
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

/// A face lies to the left of its loops seen from the side to which it points, so on a plane its outer loop winds
/// round that normal and its holes against it: their areas add up to that of the face.
void CheckPlanesBounded(const ModelRecords& model) {
  for (const auto& [face, line] : model.faces) {
    const auto* const shape = dynamic_cast<const plane*>(&face->geometry()->equation());
    if (!shape) continue;
    const NOXunit_vector up = face->sense() == Sense::kForward ? shape->normal : -shape->normal;
    double twiceArea = 0;
    for (const LOOP* loop : face->loops()) twiceArea += TwiceAreaWithin(*loop, up);
    if (!(twiceArea > 0)) WordReader::FailAt(line, "the loops wind against the face's normal");
  }
}

}  // namespace

void CheckGaps(const ModelRecords& model) {
  CheckControlPoints(model);
  CheckEdgesOnFaces(model);
}

void CheckEnclosure(const ModelRecords& model) {
  CheckEdgeUses(model);
  CheckWholeFacesDiffer(model);
  CheckPlanesBounded(model);
}
