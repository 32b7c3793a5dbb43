#pragma once

class COEDGE;
class ENTITY;

/// Gives a pcurve to every coedge of the entity's faces that has none. Only an edge that is a single point gets none.
/// Within a loop the pcurves meet end to start, except at a pole; a face lies about the middle of its surface's base
/// period, and its holes in the same period. An edge that passes through a pole is split there first.
void sg_add_pcurves_to_entity(ENTITY* entity);

/// The same for the coedge's face, since its pcurves depend on each other; but no edge is split.
/// Does nothing for a coedge of a wire.
void sg_add_pcurve_to_coedge(COEDGE* coedge);

void sg_rm_pcurves_from_entity(ENTITY* entity);
