#pragma once

#include "PublicInterfaces/chain_links.h"
#include "PublicInterfaces/entity_tavik.h"
#include "host/math/interval.h"

/// Why a stretch is drawn. The numbers are those of the save files.
enum class TavikSegSta {
  kSilhouette = 0,  ///< A face turns away from the eye here, be it along an edge.
  kEdge = 1,
};

/// Whether a stretch is seen. The numbers are those of the save files.
enum class TavikSegVis {
  kVisible = 0,
  kHidden = 1,
  kOccluded = 2,       ///< It lies under another line, so a drawing leaves it out.
  kUndetermined = 3,   ///< No computation gives this.
  kVisibleSmooth = 4,  ///< The faces of its edge meet without a crease: see `tavik_options::set_smooth_cosine`.
  kHiddenSmooth = 5,
};

/// The values of a segment, outside the model.
struct tavik_segment {
  NOXinterval interval;
  TavikSegSta state = TavikSegSta::kSilhouette;
  TavikSegVis visibility = TavikSegVis::kVisible;
};

/// A stretch of a result edge's curve with one visibility. A chain of them belongs to its `TAVIK_EDGE`.
class TAVIK_EXPORT TAVIK_SEGMENT : public ENTITY_TAVIK, public ChainLinks<TAVIK_SEGMENT> {
  TOLM_ENTITY_PROTOCOL(TAVIK_SEGMENT, ENTITY_TAVIK)

 public:
  /// Its interval is empty.
  TAVIK_SEGMENT() = default;
  explicit TAVIK_SEGMENT(const tavik_segment& values) : values_(values) {}
  TAVIK_SEGMENT(const NOXinterval& interval, TavikSegSta state, TavikSegVis visibility, bool keepReferences = true)
      : values_{interval, state, visibility}, keepReferences_(keepReferences) {}

  /// In the parameter of the curve that `TAVIK_EDGE::GetCurve` answers.
  const NOXinterval& intval() const { return values_.interval; }
  double start_pt() const { return intval().start_pt(); }
  double end_pt() const { return intval().end_pt(); }
  TavikSegSta state() const { return values_.state; }
  TavikSegVis visibility() const { return values_.visibility; }
  /// As it was given; true in a copied or restored segment.
  bool keeps_references() const { return keepReferences_; }

  void set_parameter(const NOXinterval& interval) { change(values_.interval, interval); }
  using ChainLinks::set_next;
  using ChainLinks::set_previous;

  /// Leaves its chain first.
  void lose() override;
  bool is_deepcopyable() const override { return false; }
  void visit_fields(EntityFields& fields) override;
  bool is_consistent() const override;
  void debug_ent(std::FILE* file) const override;

 private:
  void copy_common() override { keepReferences_ = true; }

  tavik_segment values_;
  bool keepReferences_ = true;
};
TOLM_DECLARE_ENTITY(TAVIK_SEGMENT);
