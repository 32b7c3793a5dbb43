#include "binding/hatch/hatch_lines.h"

#include <climits>
#include <cmath>
#include <memory>
#include <vector>

#include "PublicInterfaces/attrib_tavik_hatch_lines.h"
#include "PublicInterfaces/tavik_api.h"
#include "PublicInterfaces/tavik_hatch.h"
#include "binding/library/options.h"
#include "host/entity/named_attrib.h"
#include "host/geometry/analytic_surfaces.h"
#include "host/operations/boolean.h"
#include "host/operations/trim_line.h"
#include "host/operations/unhook_face.h"
#include "host/operations/wire_bodies.h"
#include "host/services/api_frame.h"
#include "host/topology/editing.h"
#include "host/topology/geometry_entities.h"
#include "host/topology/queries.h"

namespace {

[[noreturn]] void RaiseBadInput() { sys_error(tavik_error_number(TavikMessage::kIncorrectHatchlineInput)); }

bool IsFinite(const NOXvector& v) { return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z()); }

/// A planar face where it stands in the model.
struct PlacedFace {
  const FACE& face;
  const NOXtransf* placement;  ///< That of the face's body, or null.
  std::shared_ptr<const plane> flat;
  NOXunit_vector normal;  ///< Out of the face's material.
  NOXbox box;
};

PlacedFace Place(const FACE& face) {
  const BODY* const body = get_owning_body(const_cast<FACE*>(&face));
  const NOXtransf* const placement = body && body->transform() ? &body->transform()->transform() : nullptr;
  surface_ptr shape = face.geometry()->shape();
  if (placement) shape = shape->transformed(*placement);
  auto flat = std::static_pointer_cast<const plane>(shape);
  const NOXunit_vector normal = face.sense() == Sense::kReversed ? -flat->normal : flat->normal;
  const NOXbox box = placement ? get_face_box(&face) * *placement : get_face_box(&face);
  return {face, placement, std::move(flat), normal, box};
}

/// Raises for a key that gives no lattice of lines in the face's plane.
void CheckKey(const PlacedFace& at, const NOXunit_vector& normal, double spacing, const NOXposition& start) {
  if (!std::isfinite(spacing) || spacing <= 0 || !IsFinite(normal) || !IsFinite(start - NOXposition())) {
    RaiseBadInput();
  }
  if (std::abs(normal.len() - 1) > NOXresnor || std::abs(dot(normal, at.normal)) > NOXresnor) RaiseBadInput();
  if (!same_point(surface_point_perp(*at.flat, start), start)) RaiseBadInput();
}

/// The direction in which the lattice steps: from the start point across the line through the middle of the face
/// that runs along the hatch lines, or along the hatch normal when the start point is on that line.
NOXunit_vector SteppingDirection(const PlacedFace& at, const NOXunit_vector& normal, double spacing,
                                 const NOXposition& start) {
  const NOXposition middle = surface_point_perp(*at.flat, at.box.mid());
  const NOXunit_vector along(cross(at.normal, normal));
  const NOXposition foot = middle + dot(start - middle, along) * along;
  if (distance(foot, start) > NOXresabs) return NOXunit_vector(foot - start);
  return NOXunit_vector(surface_point_perp(*at.flat, start + spacing * normal) - start);
}

/// Lattice indices k of the lines start + k spacing step that meet the box: those from the middle line's side of the
/// start point outwards first, then those on the other side of it, going away from it.
std::vector<long long> LineIndices(const PlacedFace& at, const NOXunit_vector& step, double spacing,
                                   const NOXposition& start) {
  const NOXinterval offsets = at.box.extent_along(step, start);
  const double first = std::ceil((offsets.start_pt() - NOXresabs) / spacing);
  const double last = std::floor((offsets.end_pt() + NOXresabs) / spacing);
  if (last - first + 1 > INT_MAX) RaiseBadInput();
  std::vector<long long> indices;
  if (last < first) return indices;
  const double middle = std::floor(dot(at.box.mid() - start, step) / spacing);
  const long long low = static_cast<long long>(first), high = static_cast<long long>(last);
  const long long split = std::clamp(static_cast<long long>(middle), low, high);
  for (long long k = split; k <= high; ++k) indices.push_back(k);
  for (long long k = split - 1; k >= low; --k) indices.push_back(k);
  return indices;
}

std::vector<NOXposition> HatchFace(const FACE& face, const NOXunit_vector& normal, double spacing,
                                   const NOXposition& start) {
  const PlacedFace at = Place(face);
  CheckKey(at, normal, spacing, start);
  const NOXunit_vector step = SteppingDirection(at, normal, spacing, start);
  const NOXunit_vector direction(cross(at.normal, step));
  std::vector<NOXposition> stretches;
  for (const long long k : LineIndices(at, step, spacing, start)) {
    const straight line(start + (static_cast<double>(k) * spacing) * step, direction);
    const std::vector<NOXposition> cut = trim_line_to_face(line, face, at.placement);
    if (stretches.size() + cut.size() > 2 * static_cast<std::size_t>(INT_MAX)) RaiseBadInput();
    stretches.insert(stretches.end(), cut.begin(), cut.end());
  }
  return stretches;
}

void Output(const std::vector<NOXposition>& stretches, int& count, NOXposition*& points) {
  count = static_cast<int>(stretches.size() / 2);
  points = stretches.empty() ? nullptr : new NOXposition[stretches.size()];
  std::copy(stretches.begin(), stretches.end(), points);
}

bool IsPlanar(const FACE* face) { return face && is_PLANE(face->geometry()); }

/// The hatch of the face, computed on the face unhooked into a body of its own and taken into model space, which are
/// undone after. The caller's model is left as it was.
std::vector<NOXposition> HatchDetachedFace(FACE* face, const NOXunit_vector& normal, double spacing,
                                           const NOXposition& start) {
  std::vector<NOXposition> stretches;
  check_outcome(InScratchFrame([&] {
    BODY* detached = nullptr;
    check_outcome(api_unhook_face(face, detached));
    check_outcome(api_change_body_trans(detached, nullptr));
    stretches = HatchFace(*detached->lump()->shell()->face(), normal, spacing, start);
  }));
  return stretches;
}

/// Marks the hatch's edges while they go into another body.
constexpr std::string_view kHatchEdge = "HATCH_EDGE";

/// One wire body of the stretches, given in model space: a wire for each, in their order.
BODY* HatchWires(const NOXposition* points, int count) {
  std::vector<BODY*> wires;
  for (int i = 0; i < count; ++i) {
    EDGE* edge = nullptr;
    check_outcome(api_mk_ed_line(points[2 * i], points[2 * i + 1], edge));
    EDGE* const one[] = {edge};
    BODY* wire = nullptr;
    check_outcome(api_make_ewire(one, wire));
    wires.push_back(wire);
  }
  // A wire that will not join the others stays out of the hatch.
  for (std::size_t i = 1; i < wires.size(); ++i) (void)api_boolean(wires[i], wires[0], BoolType::kNonRegularUnion);
  return wires[0];
}

/// Adds the hatch's wires to the body of the face, and answers their edges there.
ENTITY_LIST AddToFacesBody(BODY* hatch, FACE* face) {
  BODY* const owner = get_owning_body(face);
  if (!owner) sys_error(ApiError::kBadTopology);
  for (EDGE* edge : members_of<EDGE>(hatch, get_edges)) {
    add_generic_named_attribute(edge, kHatchEdge, SplitAction::kCopy, MergeAction::kKeepLost, TransformAction::kKeep,
                                CopyAction::kCopy);
  }
  check_outcome(api_boolean(hatch, owner, BoolType::kNonRegularUnion));
  ENTITY_LIST hatchEdges;
  for (EDGE* edge : members_of<EDGE>(owner, get_edges)) {
    NAMED_ATTRIB* mark = nullptr;
    check_outcome(api_find_named_attribute(edge, kHatchEdge, mark));
    if (!mark) continue;
    hatchEdges.add(edge);
    remove_generic_named_attribute(edge, kHatchEdge);
  }
  return hatchEdges;
}

/// The ends of each visible result on one of the edges.
std::vector<NOXposition> VisibleEnds(const ENTITY_LIST& results, const ENTITY_LIST& hatchEdges) {
  std::vector<NOXposition> ends;
  for (ENTITY* entity : results) {
    const auto* const result = static_cast<const TAVIK_EDGE*>(entity);
    if (!hatchEdges.contains(result->GetEdge())) continue;
    if (result->GetSegment()->visibility() != TavikSegVis::kVisible) continue;
    const int last = result->GetNPoints() - 1;
    if (last < 1) continue;
    const auto point = [&](int i) {
      return NOXposition(result->GetVal(3 * i), result->GetVal(3 * i + 1), result->GetVal(3 * i + 2));
    };
    ends.push_back(point(0));
    ends.push_back(point(last));
  }
  return ends;
}

}  // namespace

int hatch_lines_from_cache(FACE* face, const NOXunit_vector& normal, double spacing, const NOXposition& start,
                           int& count, NOXposition*& points) {
  const auto* const cached = ATTRIB_TAVIK_HATCH_LINES::attrib(face, normal, spacing, start);
  if (!cached) return 0;
  Output(cached->hatch_line_list(), count, points);
  return 1;
}

int sg_create_hatch_lines(FACE* face, const NOXunit_vector& normal, double spacing, const NOXposition& start,
                          int /*unused*/, int& count, NOXposition*& points) {
  if (!IsPlanar(face)) return 0;
  const bool cache = libraryOptions.cacheHatch.on();
  if (cache && hatch_lines_from_cache(face, normal, spacing, start, count, points)) return 1;
  std::vector<NOXposition> stretches;
  const outcome result = InApiFrame([&] { stretches = HatchDetachedFace(face, normal, spacing, start); });
  if (result.error_number() == tavik_error_number(TavikMessage::kIncorrectHatchlineInput)) check_outcome(result);
  if (!result.ok()) {
    count = 0;
    points = nullptr;
    return 0;
  }
  if (cache) new ATTRIB_TAVIK_HATCH_LINES(face, normal, spacing, start, stretches);
  Output(stretches, count, points);
  return 1;
}

int sg_create_hatch_lines(FACE* face, const NOXunit_vector& normal, double spacing, const NOXposition& start,
                          const ENTITY_LIST& bodies, const NOXposition& eye, const NOXposition& target, int perspective,
                          int& count, NOXposition*& points, tavik_options* options) {
  std::vector<NOXposition> visible;
  const outcome result = InApiFrame([&] {
    int hatchCount = 0;
    NOXposition* hatchPoints = nullptr;
    check_outcome(api_create_hatch_lines(face, normal, spacing, start, 0, hatchCount, hatchPoints));
    const std::unique_ptr<NOXposition[]> owned(hatchPoints);
    if (hatchCount == 0) return;
    // The hatch goes into the face's body for the computation, and the body is put back after it.
    check_outcome(InScratchFrame([&] {
      const ENTITY_LIST hatchEdges = AddToFacesBody(HatchWires(hatchPoints, hatchCount), face);
      ENTITY_LIST results;
      check_outcome(api_tavik_compute(bodies, 0, eye, target, perspective, results, options));
      visible = VisibleEnds(results, hatchEdges);
    }));
  });
  if (result.error_number() == tavik_error_number(TavikMessage::kIncorrectHatchlineInput)) check_outcome(result);
  if (!result.ok()) return 0;
  Output(visible, count, points);
  return 1;
}
