#include "binding/preprocess/face_opener.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "host/geometry/analytic_curves.h"
#include "host/geometry/spline_surface.h"
#include "host/operations/split_edge.h"
#include "host/operations/split_face.h"
#include "host/pcurves/add_pcurves.h"
#include "host/pcurves/loop_queries.h"
#include "host/services/api_frame.h"
#include "host/topology/face.h"

namespace {

using std::numbers::pi;

/// The releases of the kernel between which edges are split at poles beforehand, and the first that cuts all kinds.
constexpr TolmVersion kFirstWithPoleSplit{21, 0, 0};
constexpr TolmVersion kLastWithPoleSplit{25, 0, 0};
constexpr TolmVersion kFirstWithAllCuts{26, 0, 0};

/// A spline face whose isoline winds round by this many turns or more lies over itself.
constexpr double kWindsOverItself = 1.05;

/// A pcurve crosses a seam when it goes this far beyond it on both sides.
constexpr NOXpar_vec kSeamMargin{100 * NOXresabs, 1000 * NOXresabs};

const surface& surface_of(const FACE* face) { return face->geometry()->equation(); }

/// The helix along which the face's surface was swept, or null.
const helix* helical_path(const FACE* face) {
  if (!is_spline_face(face)) return nullptr;
  const curve* const path = static_cast<const spline&>(surface_of(face)).origin.path.get();
  return path && path->type() == curve_type::kHelix ? static_cast<const helix*>(path) : nullptr;
}

/// How the chords of a polyline turn, point by point, in radians: in all, and as a winding, where each turn counts
/// about the axis it turns about and the turns are added up as vectors, so that the bends of a wave cancel and the
/// turns of a coil add up. A sweep along a helix winds a full turn for each turn of the helix.
class ChordTurns {
 public:
  void add(const NOXposition& point) {
    const NOXvector chord = point - previous_;
    if (isFirst_ || chord.len() == 0) {
      isFirst_ = false;
      previous_ = point;
      return;
    }
    const NOXvector bend = cross(previousChord_, chord);
    if (bend.len() > 0) {
      const double angle = std::atan2(bend.len(), dot(previousChord_, chord));
      total_ += angle;
      winding_ += angle / bend.len() * bend;
    }
    previousChord_ = chord;
    previous_ = point;
  }

  double total() const { return total_; }
  double winding() const { return winding_.len(); }

 private:
  bool isFirst_ = true;
  NOXposition previous_;
  NOXvector previousChord_;
  double total_ = 0;
  NOXvector winding_;
};

/// How far the rows of the spline's control points along `axis` turn in all, at the most. The surface follows its
/// control points, so that a face whose rows hardly turn does not wind round either.
double control_rows_turn(const spline& shape, par_axis axis) {
  const int rows = shape.uBasis.size();
  const int columns = shape.vBasis.size();
  const auto at = [&](int row, int column) { return shape.controlPoints[row * columns + column].position; };
  double most = 0;
  const int lines = axis == par_axis::kV ? rows : columns;
  const int points = axis == par_axis::kV ? columns : rows;
  for (int line = 0; line < lines; ++line) {
    ChordTurns turns;
    for (int point = 0; point < points; ++point) turns.add(axis == par_axis::kV ? at(line, point) : at(point, line));
    most = std::max(most, turns.total());
  }
  return most;
}

/// How many turns the face's middle isoline along `axis` winds round.
double isoline_turns(const FACE* face, par_axis axis) {
  // Such as the flank of a tooth, told at no cost.
  constexpr double kHardlyTurns = pi / 2;
  if (control_rows_turn(static_cast<const spline&>(surface_of(face)), axis) < kHardlyTurns) return 0;
  // Chords of at most a few degrees on coils of up to some twenty turns; the winding then falls short by a hair.
  constexpr int kChords = 2048;
  const NOXpar_box box = sg_get_face_par_box(face);
  const NOXinterval along = box[axis];
  const double across = (axis == par_axis::kU ? box.v_range() : box.u_range()).mid_pt();
  ChordTurns turns;
  for (int step = 0; step <= kChords; ++step) {
    const double t = along.interpolate(static_cast<double>(step) / kChords);
    turns.add(surface_of(face).eval_position(axis == par_axis::kU ? NOXpar_pos{t, across} : NOXpar_pos{across, t}));
  }
  return turns.winding() / (2 * pi);
}

bool crosses_seam(const FACE* face, const COEDGE* coedge, par_axis around) {
  if (!coedge->geometry()) return false;
  const NOXinterval extent = coedge->geometry()->equation().bound()[around];
  if (extent.length() < 2 * kSeamMargin[around]) return false;
  const NOXinterval inner = extent.enlarged(-kSeamMargin[around]);
  const NOXinterval range = surface_of(face).param_range()[around];
  const bool zeroIsSeam = around == par_axis::kV && !is_spline_face(face);
  return inner.contains(range.start_pt()) || inner.contains(range.end_pt()) || (zeroIsSeam && inner.contains(0));
}

bool crosses_seam(const FACE* face, const LOOP* loop, par_axis around) {
  for (const COEDGE* coedge : loop->coedges()) {
    if (crosses_seam(face, coedge, around)) return true;
  }
  return false;
}

/// Whether a piece of a torus-like face that has a periphery must still be cut in this direction.
bool needs_halving(const FACE* piece, par_axis axis) {
  const NOXinterval extent = sg_get_face_par_box(piece)[axis];
  const double uncovered = surface_of(piece).param_range()[axis].length() - extent.length();
  if (surface_of(piece).param_period(axis) != 0) return uncovered < NOXresabs;
  const bool crossesZero = extent.start_pt() < -NOXresmch && extent.end_pt() > NOXresmch;
  return uncovered < NOXresmch || crossesZero || !NOXinterval(-pi, pi).contains(extent, NOXresmch);
}

struct LoopCensus {
  explicit LoopCensus(const FACE* face) {
    for (const LOOP* loop : face->loops()) {
      const loop_type type = get_loop_type(loop);
      typed += type != loop_type::kUnknown;
      hasPeriphery |= type == loop_type::kPeriphery;
      windsU |= type == loop_type::kWindsU;
      windsV |= type == loop_type::kWindsV;
    }
  }

  bool covers_whole_surface() const { return !hasPeriphery && !windsU && !windsV; }
  bool is_band() const { return typed >= 2 && !hasPeriphery; }

  int typed = 0;
  bool hasPeriphery = false;
  bool windsU = false;
  bool windsV = false;
};

}  // namespace

bool is_spline_face(const FACE* face) { return face->geometry() && surface_of(face).type() == surface_type::kSpline; }

LOOP* find_periphery(const FACE* face) {
  LOOP* periphery = nullptr;
  for (LOOP* loop : face->loops()) {
    if (get_loop_type(loop) == loop_type::kPeriphery) periphery = loop;
  }
  return periphery;
}

FaceOpener::FaceOpener(FACE* face) : face_(face) { Tavik_Utils::sg_get_all_split_faces(face, earlierPieces_); }

std::vector<FACE*> FaceOpener::pieces() const {
  ENTITY_LIST all;
  Tavik_Utils::sg_get_all_split_faces(face_, all);
  std::vector<FACE*> found;
  for (ENTITY* piece : all) {
    if (piece == face_ || !earlierPieces_.contains(piece)) found.push_back(static_cast<FACE*>(piece));
  }
  return found;
}

/// Runs one of the kernel's splits, and answers whether it made a cut.
template <class Split>
bool FaceOpener::attempt(const Split& split) {
  bool cut = false;
  const bool succeeded = InApiFrame([&] { cut = split(); }).ok();
  hasCut_ |= succeeded && cut;
  return succeeded && cut;
}

void FaceOpener::cut_pieces_at(par_axis axis, double value) {
  for (FACE* piece : pieces()) attempt([&] { return sg_split_face_at_parameter(piece, axis, value); });
}

void FaceOpener::halve(FACE* piece, par_axis axis) {
  if (is_spline_face(piece)) {
    for (const double fraction : {0.0, 0.5}) attempt([&] { return sg_split_face_at_percent(piece, axis, fraction); });
  } else {
    attempt([&] { return sg_split_analytic_face_at_p(axis, 0, piece); });
  }
}

void FaceOpener::halve_pieces(par_axis axis) {
  for (FACE* piece : pieces()) halve(piece, axis);
}

void FaceOpener::halve_pieces_that_close(par_axis axis) {
  for (FACE* piece : pieces()) {
    if (needs_halving(piece, axis)) halve(piece, axis);
  }
}

void FaceOpener::cut_helical_sweep() {
  if (const helix* const path = helical_path(face_)) return cut_into_turns(par_axis::kV, path->turns());
  if (!is_spline_face(face_)) return;
  // A face that winds round more than a full turn lies over itself in the view from along its axis, as a sweep along a
  // helix does, also when its surface no longer says how it was made: it is cut the same way, by the turns it makes.
  for (const par_axis axis : {par_axis::kV, par_axis::kU}) {
    const double turns = isoline_turns(face_, axis);
    if (turns >= kWindsOverItself) return cut_into_turns(axis, turns);
  }
}

void FaceOpener::cut_into_turns(par_axis axis, double turns) {
  // About a twelfth of a turn each, and a last one of twice that. The face object stays the longer part of each cut.
  const double stretches = 2 * std::floor(2 * pi * turns);
  const NOXinterval range = sg_get_face_par_box(face_)[axis];
  for (int i = 1; i < stretches - 1; ++i) {
    const double value = range.interpolate(i / stretches);
    if (!attempt([&] { return sg_split_face_at_parameter(face_, axis, value); })) return;
  }
}

void FaceOpener::open() {
  const bool allCuts = get_algorithmic_version() >= kFirstWithAllCuts;
  switch (Tavik_Utils::tavik_get_topology_type(face_)) {
    case tavik_topology_type::kTorus:
      if (allCuts || !find_periphery(face_)) open_torus();
      break;
    case tavik_topology_type::kSphereClosedV:
      open_sphere_for_version(par_axis::kV);
      break;
    case tavik_topology_type::kSphereClosedU:
      if (allCuts) open_sphere_for_version(par_axis::kU);
      break;
    case tavik_topology_type::kConeClosedU:
      open_cone_or_band(par_axis::kU);
      break;
    case tavik_topology_type::kConeClosedV:
      open_cone_or_band(par_axis::kV);
      break;
    case tavik_topology_type::kOpen:
    case tavik_topology_type::kOther:
      break;
  }
}

void FaceOpener::open_sphere_for_version(par_axis around) {
  const TolmVersion version = get_algorithmic_version();
  if (version >= kFirstWithPoleSplit && version <= kLastWithPoleSplit) sg_split_edges_at_poles(face_);
  open_sphere(around);
  if (version < kFirstWithAllCuts) return;
  for (FACE* piece : pieces()) sg_rm_pcurves_from_entity(piece);
}

void FaceOpener::open_sphere(par_axis around) {
  // A spline's parameter is no angle: its opposite meridians are its seam and the middle of its range.
  const NOXinterval meridians =
      is_spline_face(face_) ? surface_of(face_).param_range()[around] : NOXinterval(0, 2 * pi);
  cut_pieces_at(around, meridians.start_pt());
  cut_pieces_at(around, meridians.mid_pt());
}

void FaceOpener::open_cone_or_band(par_axis around) {
  if (const LOOP* const periphery = find_periphery(face_)) {
    open_cone(around, periphery);
  } else {
    halve(face_, around);
  }
}

bool FaceOpener::open_cone(par_axis around, const LOOP* periphery) {
  const bool isSpline = is_spline_face(face_);
  if (!isSpline && Tavik_Utils::has_no_pcurves(face_)) Tavik_Utils::add_pcurves_to_face(face_);
  Tavik_Utils::examine_face_pcurves(face_, true);

  const surface& shape = surface_of(face_);
  const NOXinterval extent = sg_get_loop_par_box(periphery)[around];
  const bool coversHalf = extent.length() - shape.param_period(around) / 2 > -NOXresmch;
  if (!coversHalf && !crosses_seam(face_, periphery, around)) return false;
  if (isSpline) {
    cut_pieces_at(around, coversHalf ? extent.mid_pt() : shape.param_range()[around].start_pt());
  } else {
    halve(face_, around);
  }
  return true;
}

void FaceOpener::open_torus() {
  const LoopCensus loops(face_);
  if (loops.covers_whole_surface()) {
    halve_pieces(par_axis::kV);
    halve_pieces(par_axis::kU);
    return;
  }
  if (loops.is_band()) {
    if (loops.windsV) halve_pieces(par_axis::kV);
    if (loops.windsU) halve_pieces(par_axis::kU);
    return;
  }
  halve_pieces_that_close(par_axis::kU);
  halve_pieces_that_close(par_axis::kV);
}
