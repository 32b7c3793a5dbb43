#pragma once

#include <optional>
#include <vector>

#include "PublicInterfaces/attrib_tavik.h"
#include "host/math/vector.h"

/// The hatch lines of a face, kept on it while the option "tavik_cache_hatch" is on, under the hatch normal, spacing
/// and start point that made them. It is never saved. It loses itself when its face is transformed, split or given
/// other geometry. A copy of it, which the kernel makes when it copies the face, holds no lines, and is no cache entry;
/// an entry for a key that gave no lines is one.
class TAVIK_EXPORT ATTRIB_TAVIK_HATCH_LINES : public ATTRIB_TAVIK {
  TOLM_ENTITY_PROTOCOL(ATTRIB_TAVIK_HATCH_LINES, ATTRIB_TAVIK)

 public:
  ATTRIB_TAVIK_HATCH_LINES() = default;
  /// `points` holds the two ends of each of the lines in turn.
  ATTRIB_TAVIK_HATCH_LINES(ENTITY* owner, const NOXunit_vector& normal, double spacing, const NOXposition& start,
                           std::vector<NOXposition> points);

  /// The owner's cache entry for this key: exactly this spacing, and a normal and start point within `NOXresabs` of
  /// those given. Null when there is none, or the owner is null.
  static ATTRIB_TAVIK_HATCH_LINES* attrib(const ENTITY* owner, const NOXunit_vector& normal, double spacing,
                                          const NOXposition& start);
  using ENTITY::attrib;

  int hatch_count() const { return static_cast<int>(hatch_line_list().size() / 2); }
  /// The ends of each line in turn; none in a copy.
  const std::vector<NOXposition>& hatch_line_list() const;
  /// False for a copy, which holds no lines of its own.
  bool is_cache_entry() const { return points_.has_value(); }
  const NOXunit_vector& hatch_normal() const { return normal_; }
  const NOXposition& hatch_start_point() const { return start_; }
  double spacing() const { return spacing_; }

  bool savable() const override { return false; }
  bool is_deepcopyable() const override { return false; }
  void split_owner(ENTITY* piece) override;
  void trans_owner(const NOXtransf& transform) override;
  void replace_owner_geometry(ENTITY* geometry) override;
  void debug_ent(std::FILE* file) const override;

 private:
  void copy_common() override { points_.reset(); }

  NOXunit_vector normal_;
  double spacing_ = 0;
  NOXposition start_;
  std::optional<std::vector<NOXposition>> points_;
};
TOLM_DECLARE_ENTITY(ATTRIB_TAVIK_HATCH_LINES);
