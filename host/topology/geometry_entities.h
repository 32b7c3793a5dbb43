#pragma once

#include "host/entity/entity.h"
#include "host/geometry/curve.h"
#include "host/geometry/pcurve.h"
#include "host/geometry/surface.h"

/// The curve of one or more edges. It is lost with its last use.
class CURVE : public ENTITY {
  TOLM_ENTITY_PROTOCOL(CURVE, ENTITY)

 public:
  explicit CURVE(curve_ptr shape = nullptr) : shape_(std::move(shape)) {}

  const curve& equation() const { return *shape_; }
  const curve_ptr& shape() const { return shape_; }
  void set_shape(const curve_ptr& shape) { change(shape_, shape); }

  bool is_use_counted() const override { return true; }
  void visit_fields(EntityFields& fields) override;

 private:
  curve_ptr shape_;
};
TOLM_DECLARE_ENTITY(CURVE);

/// The curve of an edge that is a single point.
class DEGENERATE : public CURVE {
  TOLM_ENTITY_PROTOCOL(DEGENERATE, CURVE)

 public:
  DEGENERATE() = default;
  explicit DEGENERATE(const NOXposition& point);
};
TOLM_DECLARE_ENTITY(DEGENERATE);

/// The surface of one or more faces. It is lost with its last use.
class SURFACE : public ENTITY {
  TOLM_ENTITY_PROTOCOL(SURFACE, ENTITY)

 public:
  explicit SURFACE(surface_ptr shape = nullptr) : shape_(std::move(shape)) {}

  const surface& equation() const { return *shape_; }
  const surface_ptr& shape() const { return shape_; }
  void set_shape(const surface_ptr& shape) { change(shape_, shape); }

  bool is_use_counted() const override { return true; }
  void visit_fields(EntityFields& fields) override;

 private:
  surface_ptr shape_;
};
TOLM_DECLARE_ENTITY(SURFACE);

/// Whether the entity is a `SURFACE` that is a plane.
bool is_PLANE(const ENTITY* entity);

/// The pcurve of one or more coedges. It is lost with its last use. It is not saved, since it follows from the curve
/// and the surface.
class PCURVE : public ENTITY {
  TOLM_ENTITY_PROTOCOL(PCURVE, ENTITY)

 public:
  explicit PCURVE(pcurve shape = {}) : shape_(std::move(shape)) {}

  const pcurve& equation() const { return shape_; }
  void set_shape(pcurve shape) {
    check_valid();
    shape_ = std::move(shape);
  }
  void shift(const NOXpar_vec& by) { set_shape(shape_.shifted(by)); }

  bool is_use_counted() const override { return true; }
  bool savable() const override { return false; }
  bool is_consistent() const override { return !shape_.param_range().empty() && ENTITY::is_consistent(); }

 private:
  pcurve shape_;
};
TOLM_DECLARE_ENTITY(PCURVE);

/// The placement of a body or of an occurrence, which owns it.
class TRANSFORM : public ENTITY {
  TOLM_ENTITY_PROTOCOL(TRANSFORM, ENTITY)

 public:
  explicit TRANSFORM(const NOXtransf& transform = {}) : transform_(transform) {}

  const NOXtransf& transform() const { return transform_; }

  ENTITY* owner() const override { return owner_; }
  /// The owner is not saved: it says so again in its `fix_common`.
  void set_owner(ENTITY* owner) { change(owner_, owner); }

  void visit_fields(EntityFields& fields) override;

 private:
  void copy_common() override { owner_ = nullptr; }

  NOXtransf transform_;
  ENTITY* owner_ = nullptr;
};
TOLM_DECLARE_ENTITY(TRANSFORM);
