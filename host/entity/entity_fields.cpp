#include "host/entity/entity_fields.h"

#include "host/services/versions.h"

int EntityFields::version() const { return saving() ? get_save_version_number() : get_restore_version_number(); }

void EntityFields::require(bool condition) const {
  if (!condition && restoring()) sys_error(ApiError::kFileCorrupt);
}

void EntityFields::vector(NOXvector& value) {
  double components[] = {value.x(), value.y(), value.z()};
  for (double& component : components) real(component);
  if (restoring()) value = {components[0], components[1], components[2]};
}

void EntityFields::position(NOXposition& value) {
  NOXvector fromOrigin = value.from_origin();
  vector(fromOrigin);
  if (restoring()) value = NOXposition(fromOrigin);
}

void EntityFields::interval(NOXinterval& value) {
  double start = value.start_pt();
  double end = value.end_pt();
  real(start);
  real(end);
  if (restoring()) value = start <= end ? NOXinterval(start, end) : NOXinterval();
}
