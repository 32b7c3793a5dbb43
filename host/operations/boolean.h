#pragma once

#include "host/topology/body.h"

/// The kinds of boolean. This kernel does only the one that adds wires to a body.
enum class BoolType {
  kUnion = 0,
  kIntersection = 1,
  kSubtraction = 2,
  kNonRegularUnion = 3,  ///< Of a tool that has only wires: they join the blank's first shell, crossing nothing.
};

/// Whether the tool survives the operation: as it was, or not at all.
enum class BoolKeep { kLoseTool = 0, kKeepTool = 1 };

/// Combines the tool into the blank, which is the result. Every wire of the tool becomes a wire of the blank, its
/// geometry taken from the tool's placement into the blank's frame; the wires touch nothing of the blank, even where
/// they cross its faces. With `kLoseTool` the tool body is lost, else a copy of its wires goes into the blank and the
/// tool stays as it was. Fails with `kBadTopology` for a tool with faces, for a tool that is the blank, for a blank
/// without a shell and for any other kind of boolean, and with `kBadTransform` for a shearing placement.
outcome api_boolean(BODY* tool, BODY* blank, BoolType type, BoolKeep keep = BoolKeep::kLoseTool);
