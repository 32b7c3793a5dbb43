#include "binding/results/silhouette_memo.h"

#include <deque>
#include <mutex>

#include "host/operations/silhouette_edges.h"
#include "host/topology/editing.h"
#include "host/topology/geometry_entities.h"
#include "host/topology/queries.h"

namespace {

/// Whether the two placements map every point alike: they do when they map the origin and the three unit points alike.
bool SamePlacement(const NOXtransf& a, const NOXtransf& b) {
  for (const NOXposition& p : {NOXposition(), NOXposition(1, 0, 0), NOXposition(0, 1, 0), NOXposition(0, 0, 1)}) {
    const NOXposition pa = p * a, pb = p * b;
    if (pa.x() != pb.x() || pa.y() != pb.y() || pa.z() != pb.z()) return false;
  }
  return true;
}

bool SamePosition(const NOXposition& a, const NOXposition& b) {
  return a.x() == b.x() && a.y() == b.y() && a.z() == b.z();
}

bool SameBox(const NOXbox& a, const NOXbox& b) {
  return a.empty() == b.empty() && (a.empty() || (SamePosition(a.low(), b.low()) && SamePosition(a.high(), b.high())));
}

/// What the kernel's silhouettes of a face depend on, and the silhouettes.
struct Entry {
  int faceId;
  surface_ptr surface;  ///< Held, so that a new surface cannot take its address.
  NOXbox faceBox;       ///< The silhouettes are traced over the part of the surface in this box.
  NOXtransf placement;
  NOXposition eye;
  NOXposition target;
  int projection;
  std::vector<TracedSilhouette> silhouettes;
};

constexpr std::size_t kFacesRemembered = 8;

std::mutex memoMutex;
std::deque<Entry> memo;  ///< The latest first.

std::vector<TracedSilhouette> Trace(FACE* face, const NOXtransf& placement, const NOXposition& eye,
                                    const NOXposition& target, int projection) {
  ENTITY_LIST edges;
  check_outcome(api_silhouette_edges(face, &placement, eye, target, projection, edges));
  std::vector<TracedSilhouette> traced;
  for (ENTITY* entity : edges) {
    auto* const edge = static_cast<EDGE*>(entity);
    if (edge->geometry()) traced.push_back({edge->geometry()->shape(), edge->curve_range(), get_edge_box(edge)});
    delete_entity(edge);
  }
  return traced;
}

}  // namespace

const std::vector<TracedSilhouette>& traced_silhouettes(FACE* face, const NOXtransf& placement, const NOXposition& eye,
                                                        const NOXposition& target, int projection) {
  const std::scoped_lock lock(memoMutex);
  const NOXbox faceBox = get_face_box(face);
  for (auto entry = memo.begin(); entry != memo.end(); ++entry) {
    if (entry->faceId != face->id() || entry->surface != face->geometry()->shape() ||
        !SameBox(entry->faceBox, faceBox) || !SamePlacement(entry->placement, placement) ||
        !SamePosition(entry->eye, eye) || !SamePosition(entry->target, target) || entry->projection != projection) {
      continue;
    }
    if (entry != memo.begin()) {
      Entry found = std::move(*entry);
      memo.erase(entry);
      memo.push_front(std::move(found));
    }
    return memo.front().silhouettes;
  }
  std::vector<TracedSilhouette> traced = Trace(face, placement, eye, target, projection);
  if (memo.size() == kFacesRemembered) memo.pop_back();
  memo.push_front(
      {face->id(), face->geometry()->shape(), faceBox, placement, eye, target, projection, std::move(traced)});
  return memo.front().silhouettes;
}
