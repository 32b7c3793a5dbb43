#pragma once

#include "PublicInterfaces/entity_tavik.h"
#include "host/math/vector.h"

/// The view from which a set of results was computed.
class TAVIK_EXPORT TAVIK_CAMERA : public ENTITY_TAVIK {
  TOLM_ENTITY_PROTOCOL(TAVIK_CAMERA, ENTITY_TAVIK)

 public:
  /// A parallel view down the z axis.
  TAVIK_CAMERA() = default;
  TAVIK_CAMERA(const NOXposition& eye, const NOXposition& target, int perspective);

  const NOXposition& eyepos() const { return eye_; }
  const NOXposition& target() const { return target_; }
  /// 0 for a parallel view.
  int perspective() const { return perspective_; }

  void set_eyepos(const NOXposition& eye);
  void set_target(const NOXposition& target);
  void set_perspective(int perspective);

  /// Eyes and targets within `NOXresabs` of each other, and the same perspective flag.
  bool operator==(const TAVIK_CAMERA& other) const;

  bool is_deepcopyable() const override { return false; }
  void visit_fields(EntityFields& fields) override;
  void debug_ent(std::FILE* file) const override;

 private:
  NOXposition eye_{0, 0, 1};
  NOXposition target_;
  int perspective_ = 0;
};
TOLM_DECLARE_ENTITY(TAVIK_CAMERA);
