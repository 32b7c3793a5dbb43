/*
 * Keeps hatch points on an entity together with the normal, spacing and start point they belong
 * to, so that `attrib` can find them again for the same values. The points fit only the owner's
 * present shape, so the attribute loses itself when the owner is split, transformed or given
 * different geometry.
 */
#include "PublicInterfaces/attrib_tavik_hatch_lines.h"

#include "host/entity/debug.h"
#include "host/topology/face.h"

TOLM_DEFINE_ENTITY(ATTRIB_TAVIK_HATCH_LINES, ATTRIB_TAVIK, "tavik_HATCH_LINES");

ATTRIB_TAVIK_HATCH_LINES::ATTRIB_TAVIK_HATCH_LINES(ENTITY* owner, const NOXunit_vector& normal, double spacing,
                                                   const NOXposition& start, std::vector<NOXposition> points)
    : ATTRIB_TAVIK(owner), normal_(normal), spacing_(spacing), start_(start), points_(std::move(points)) {}

ATTRIB_TAVIK_HATCH_LINES* ATTRIB_TAVIK_HATCH_LINES::attrib(const ENTITY* owner, const NOXunit_vector& normal,
                                                           double spacing, const NOXposition& start) {
  for (auto* found = find_attrib<ATTRIB_TAVIK_HATCH_LINES>(owner); found; found = find_next_attrib(found)) {
    // The spacing must match exactly, so 0.5 does not find an entry for 0.5000001. An entry that
    // matches but is not a cache entry is passed over, and the search goes on.
    if (found->spacing_ == spacing && same_vector(found->normal_, normal) && same_point(found->start_, start) &&
        found->is_cache_entry()) {
      return found;
    }
  }
  return nullptr;
}

const std::vector<NOXposition>& ATTRIB_TAVIK_HATCH_LINES::hatch_line_list() const {
  // Static, so that the returned reference stays valid when there are no points to refer to.
  static const std::vector<NOXposition> kNone;
  return points_ ? *points_ : kNone;
}

void ATTRIB_TAVIK_HATCH_LINES::split_owner(ENTITY*) { lose(); }

void ATTRIB_TAVIK_HATCH_LINES::trans_owner(const NOXtransf&) { lose(); }

void ATTRIB_TAVIK_HATCH_LINES::replace_owner_geometry(ENTITY* geometry) {
  const auto* const face = entity_cast<FACE>(owner());
  const auto* const surface = entity_cast<SURFACE>(geometry);
  // Another surface object still counts as the same when its `shape()` compares equal. An owner
  // that is no face, or a face without geometry, counts as changed.
  const bool same = face && surface && face->geometry() &&
                    (face->geometry() == surface || face->geometry()->shape() == surface->shape());
  if (!same) lose();
}

void ATTRIB_TAVIK_HATCH_LINES::debug_ent(std::FILE* file) const {
  ATTRIB_TAVIK::debug_ent(file);
  debug_real("Spacing", spacing_, file);
  debug_int("Hatch_Count", hatch_count(), file);
}
