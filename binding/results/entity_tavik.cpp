/*
 * Registers the base entity and looks instances up under its registered name.
 */
#include "PublicInterfaces/entity_tavik.h"

#include "host/entity/debug.h"

TOLM_DEFINE_ENTITY(ENTITY_TAVIK, ENTITY, "tavik");

int ENTITY_TAVIK::lookup(bool create) const { return debug_lookup(definition.name(), this, create); }
