/*
 * Gives the geometry entities their definitions and streams their data as record fields. CURVE and
 * SURFACE hand their shape to the shared visitors, while TRANSFORM takes its matrix apart into
 * vectors and a scale.
 */
#include "host/topology/geometry_entities.h"

#include "host/entity/entity_fields.h"
#include "host/geometry/analytic_curves.h"
#include "host/topology/geometry_fields.h"

TOLM_DEFINE_ENTITY(CURVE, ENTITY, "curve");
TOLM_DEFINE_ENTITY(DEGENERATE, CURVE, "degenerate");
TOLM_DEFINE_ENTITY(SURFACE, ENTITY, "surface");
TOLM_DEFINE_ENTITY(PCURVE, ENTITY, "pcurve");
TOLM_DEFINE_ENTITY(TRANSFORM, ENTITY, "transform");

DEGENERATE::DEGENERATE(const NOXposition& point) : CURVE(std::make_shared<degenerate_curve>(point)) {}

bool is_PLANE(const ENTITY* entity) {
  // The class test must come first, since it makes the cast valid. The surface must have a shape,
  // as `equation()` dereferences it.
  return is_SURFACE(entity) && static_cast<const SURFACE*>(entity)->equation().type() == surface_type::kPlane;
}

void CURVE::visit_fields(EntityFields& fields) {
  ENTITY::visit_fields(fields);
  visit_curve(fields, shape_);
}

void SURFACE::visit_fields(EntityFields& fields) {
  ENTITY::visit_fields(fields);
  visit_surface(fields, shape_);
}

void TRANSFORM::visit_fields(EntityFields& fields) {
  ENTITY::visit_fields(fields);
  NOXvector rows[] = {transform_.affine().row(0), transform_.affine().row(1), transform_.affine().row(2)};
  NOXvector translation = transform_.translation();
  double scaling = transform_.scaling();
  for (NOXvector& row : rows) fields.vector(row);
  fields.vector(translation);
  fields.real(scaling);
  // The fields were visited as local copies, so restored values reach `transform_` here; a saving
  // pass leaves it as it was.
  if (fields.restoring()) transform_ = NOXtransf({rows[0], rows[1], rows[2]}, translation, scaling);
}
