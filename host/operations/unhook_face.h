#pragma once

#include "host/topology/body.h"

/// Takes the face out of its body into a new body of one lump and one shell, which gets a copy of the old body's
/// transform. Edges and vertices that the face shares with the rest of its old body are duplicated, so that each body
/// has its own; the old body keeps a gap where the face was, and the face keeps its loops, pcurves and attributes.
/// The face gets a surface of its own when it shared one. Fails with `kBadTopology` for a face in no shell.
outcome api_unhook_face(FACE* face, BODY*& body);
