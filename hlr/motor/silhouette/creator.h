#pragma once

#include "hlr/motor/records/forward.h"

/// Finds the silhouettes of one face at a time, and splices them into the face's loops.
class NOXcCreSilh {
 public:
  void Run(NOXcHface& face);
};
