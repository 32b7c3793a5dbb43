#include "host/operations/face_pieces.h"

#include "host/entity/attrib.h"
#include "host/operations/cut_plan.h"
#include "host/pcurves/face_track.h"
#include "host/topology/body.h"

namespace {

using Region = std::vector<LoopTrack>;

/// One loop for each ring. An old loop stays with the first ring that has one of its coedges, or else is lost.
PointerList<LOOP> rebuild_loops(FACE* face, std::span<COEDGE* const> coedges) {
  PointerList<LOOP> loops;
  PointerList<COEDGE> placed;
  for (COEDGE* first : coedges) {
    if (first->is_lost() || placed.contains(first)) continue;
    LOOP* const loop = first->loop() && !loops.contains(first->loop()) ? first->loop() : new LOOP(face);
    loop->set_start(first);
    for (COEDGE* coedge : loop->coedges()) {
      coedge->set_owner(loop);
      placed.add(coedge);
    }
    loops.add(loop);
  }
  for (LOOP* old : face->loops()) {
    if (!loops.contains(old)) old->lose();
  }
  return loops;
}

/// Whether the loop bounds a region from below. Each region has one such loop, unless it reaches down to a pole.
bool is_floor(const LoopTrack& loop) {
  return loop.type() == loop_type::kPeriphery || (loop.winds() && loop.is_lower_rim());
}

/// The index of the floor that lies straight under the loop's lowest point; their number when there is none.
size_t floor_under(const LoopTrack& loop, const std::vector<LoopProfile>& floors, par_axis axis) {
  if (loop.arcs().empty()) return 0;
  const NOXpar_pos point = LoopProfile(loop, axis).lowest_point();
  size_t nearest = floors.size();
  double leastDrop = NOXinterval::kUnbounded;
  for (size_t i = 0; i < floors.size(); ++i) {
    for (const Contact& contact : floors[i].meet(point[other(axis)]).contacts) {
      const double drop = distance_down(loop.chart(), axis, point[axis], contact.along);
      if (!contact.enters || drop >= leastDrop) continue;
      nearest = i;
      leastDrop = drop;
    }
  }
  return nearest;
}

/// Sorts loops into the regions that they bound. No loop crosses the cut, so none winds round `axis`.
std::vector<Region> group_loops(std::vector<LoopTrack> loops, par_axis axis) {
  const auto others = std::partition(loops.begin(), loops.end(), is_floor);
  std::vector<LoopProfile> floors;
  std::vector<size_t> regionOf;
  for (auto loop = loops.begin(); loop != others; ++loop) {
    if (others != loops.end()) floors.emplace_back(*loop, other(axis));
    regionOf.push_back(regionOf.size());
  }
  for (auto loop = others; loop != loops.end(); ++loop) regionOf.push_back(floor_under(*loop, floors, axis));

  std::vector<Region> regions(*std::max_element(regionOf.begin(), regionOf.end()) + 1);
  for (size_t i = 0; i < loops.size(); ++i) regions[regionOf[i]].push_back(std::move(loops[i]));
  return regions;
}

FACE* make_piece(FACE* face) {
  auto* const piece = new FACE(face->geometry(), face->sense());
  piece->set_sides(face->sides());
  piece->set_cont(face->cont());
  if (face->shell()) face->shell()->add_face(piece, face);
  split_attrib(face, piece);
  return piece;
}

void give_loops(FACE* face, const Region& region) {
  face->set_loop(nullptr);
  LOOP* last = nullptr;
  for (const LoopTrack& loop : region) {
    face->add_loop(loop.loop(), last);
    last = loop.loop();
    loop.store();
  }
}

}  // namespace

void rebuild_pieces(const FaceChart& chart, FACE* face, par_axis axis, std::span<COEDGE* const> coedges) {
  const PointerList<LOOP> rings = rebuild_loops(face, coedges);
  std::vector<LoopTrack> loops;
  loops.reserve(rings.count());
  face->set_loop(nullptr);
  for (LOOP* ring : rings) face->add_loop(ring);
  for (const LOOP* ring : rings) loops.emplace_back(chart, *ring);

  std::vector<Region> regions = group_loops(std::move(loops), axis);
  std::vector<double> widths;
  widths.reserve(regions.size());
  for (Region& region : regions) widths.push_back(arrange_loops(chart, region)[axis].length());
  const auto widest = static_cast<size_t>(std::max_element(widths.begin(), widths.end()) - widths.begin());
  for (size_t i = 0; i < regions.size(); ++i) give_loops(i == widest ? face : make_piece(face), regions[i]);
}
