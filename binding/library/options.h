#pragma once

#include "host/services/options.h"

/// The kernel options that the library registers when it is loaded. Hosts and the engine reach them by name.
struct LibraryOptions {
  /// Look from a hair beside the eye of a parallel view, so that fewer lines coincide.
  option_header perturbView{"tavik_perturb_view", 1};
  /// Let the function given to `SetHLRComputerCreateFunction` make the computer.
  option_header useHostComputer{"use_VYX#_hlr", 1};
  /// While on, a face keeps the hatch lines made on it, for a later request with the same lattice.
  option_header cacheHatch{"tavik_cache_hatch", 0};
  /// Leave closed faces whole.
  option_header skipSplit{"tavik_skip_split", 0};
  /// Remove faces that have an edge of no length.
  option_header removeBadFaces{"tavik_remove_bad_faces", 0};
  /// Accepted, and without effect.
  option_header debugSplit{"tavik_debug_split", 0};
};

extern LibraryOptions libraryOptions;
