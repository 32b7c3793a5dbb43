#pragma once

#include "host/topology/body.h"

/// Gives the body this transform, or none, and moves its geometry so that it stays where it is in the world.
/// Every entity and every edge parameter is kept, but the pcurves are lost; the attributes are told. A mirror turns the
/// loops round. It costs nothing when neither transform is there, and fails with `kBadTransform` for a shear.
outcome api_change_body_trans(BODY* body, TRANSFORM* transform);

/// Takes the face out of its body and loses it, with the edges and vertices that nothing else uses. The gap stays open.
outcome api_remove_face(FACE* face);

/// Loses an entity with all that it owns. Topology must be a body, or a face, edge or vertex that nothing owns.
void delete_entity(ENTITY* entity);
outcome api_delete_entity(ENTITY* entity);
