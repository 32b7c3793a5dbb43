#pragma once

#include "hlr/motor/silhouette/isoline_grid.h"

/// Finds the silhouettes of one face at a time, and splices them into the face's loops.
class NOXcCreSilh {
 public:
  /// The face must still be one region. It loses that, and its silhouettes, when they cannot be spliced.
  /// Leaves records in the silhouette pool, which the caller releases.
  void Run(NOXcHface& face);

 private:
  bool FindSilhouettes(FaceSilhouettes& found);

  IsolineGrid grid_;
};
