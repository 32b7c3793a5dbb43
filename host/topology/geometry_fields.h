#pragma once

#include "host/entity/entity_fields.h"
#include "host/geometry/surface.h"

/// The kind and the defining data of a curve or surface, as fields of a record. Restoring data that define none raises.
void visit_curve(EntityFields& fields, curve_ptr& shape);
void visit_surface(EntityFields& fields, surface_ptr& shape);
