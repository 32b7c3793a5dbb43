/*
 * Defines the attribute class ATTRIB_TAVIK, derived from ATTRIB, as "tavik".
 */
#include "PublicInterfaces/attrib_tavik.h"

TOLM_DEFINE_ENTITY(ATTRIB_TAVIK, ATTRIB, "tavik");
