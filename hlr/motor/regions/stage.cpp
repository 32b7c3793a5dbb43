/*
 * Works through the model in one pass of fixed order. Faces get their silhouettes, regions and
 * facings first, and nodes are linked last, once silhouettes have been cut into their final
 * stretches.
 */
#include "hlr/motor/regions/stage.h"

#include "hlr/motor/model/model.h"
#include "hlr/motor/silhouette/creator.h"
#include "system/memory/pools.h"

namespace {

/// While it lives, the silhouette pool keeps its pages from one face to the next.
class SilhouettePoolHold {
 public:
  SilhouettePoolHold() {
    NOXMABVYXFindOrCreatePool(kSilhouettePool);
    NOXMABVYXSetPoolFlag(kSilhouettePool, true);
  }
  SilhouettePoolHold(const SilhouettePoolHold&) = delete;
  SilhouettePoolHold& operator=(const SilhouettePoolHold&) = delete;
  ~SilhouettePoolHold() {
    // The flag must fall before this last release, which would otherwise keep the pages.
    NOXMABVYXSetPoolFlag(kSilhouettePool, false);
    NOXMABVYXReleasePool(kSilhouettePool);
  }
};

void MarkEndOnEdges() {
  for (NOXcHedge& edge : TheModel().Edges()) {
    if (edge.IsSeenEndOn()) edge.firstStretch->state = StretchState::kSeenEndOn;
  }
}

}  // namespace

void NOXcSmodel::Run() {
  MarkEndOnEdges();
  MakeSilhouettesAndRegions();
  FindBreakPoints();
  HideBackFaceEdges();
  MarkTangentEdges();
  StateEdgeOnFaceEdges();
  LinkEdgesToNodes();
}

void NOXcSmodel::MakeSilhouettesAndRegions() {
  const SilhouettePoolHold hold;
  NOXcCreSilh creator;
  for (NOXcHface& face : TheModel().Faces()) {
    if (face.IsEdgeOn()) continue;
    creator.Run(face);
    if (face.firstSilhouette) {
      SplitFaceRegions(face);
    } else if (NOXcSface* region = face.firstRegion; region && region->firstLoop) {
      // With no silhouette the whole face has one facing, so a sign is forced: if the edges leave
      // it open, an inside value of 0.0005 gives 1 here, not 0, and PointPosition skips regions of
      // facing 0.
      region->SetFacing(LoopFacing(*region->firstLoop, true));
    }
    NOXMABVYXReleasePool(kSilhouettePool);
  }
}

void NOXcSmodel::LinkEdgesToNodes() {
  TheModel().ForEachStretch([](NOXcSedge& stretch) {
    if (stretch.owner->auxiliary) return;
    // A closed stretch is linked twice to its one node.
    stretch.startNode->Link(stretch);
    stretch.endNode->Link(stretch);
  });
}
