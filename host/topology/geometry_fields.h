#pragma once

#include "host/entity/entity_fields.h"
#include "host/geometry/surface.h"

/// The kind and the defining data of a curve or surface, as fields of a record. Restoring data that define none raises.
void save_curve(EntityFields& fields, const curve& shape);
curve_ptr restore_curve(EntityFields& fields);
void save_surface(EntityFields& fields, const surface& shape);
surface_ptr restore_surface(EntityFields& fields);
