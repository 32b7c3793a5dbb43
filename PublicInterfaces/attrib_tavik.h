#pragma once

#include "PublicInterfaces/export.h"
#include "host/entity/attrib.h"

/// Base of the attributes in which the library keeps results.
class TAVIK_EXPORT ATTRIB_TAVIK : public ATTRIB {
  TOLM_ENTITY_PROTOCOL(ATTRIB_TAVIK, ATTRIB)

 public:
  explicit ATTRIB_TAVIK(ENTITY* owner = nullptr) : ATTRIB(owner) {}
};
TOLM_DECLARE_ENTITY(ATTRIB_TAVIK);
