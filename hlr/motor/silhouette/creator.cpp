/*
 * Takes a curved face from a grid of samples to chains of points, ties these to the boundary, then
 * makes edges and splices them into the loops. The steps share `found` and the grid, so their
 * order matters.
 */
#include "hlr/motor/silhouette/creator.h"

#include "hlr/motor/model/model.h"
#include "hlr/motor/silhouette/steps.h"

void NOXcCreSilh::Run(NOXcHface& face) {
  if (!face.HasSurface() || face.SpecType() == SurfaceSpecType::kPlane) return;
  if (!face.firstRegion || face.firstRegion->paramBox.IsEmpty()) return;

  FaceSilhouettes found(face);
  if (!FindSilhouettes(found)) return;
  FindBoundaryCrossings(found, grid_);
  AnchorChains(found, grid_);
  SplitChainsAtBoundaryContacts(found);
  PlaceInterSilhNodes(found);
  if (!face.firstRegion) return;
  CreateSilhouetteEdges(found, grid_);
  FinishSilhouettes(found);
}

bool NOXcCreSilh::FindSilhouettes(FaceSilhouettes& found) {
  return grid_.EvaluateGrid(found) && BuildChains(found, grid_);
}

bool FinishSilhouettes(const FaceSilhouettes& found) {
  if (SpliceSilhouettes(found)) return true;
  TheModel().CutHedgeList(found.face);
  // Without a region, a later `Run` on this face returns at once.
  found.face.firstRegion = nullptr;
  found.face.firstSilhouette = nullptr;
  return false;
}
