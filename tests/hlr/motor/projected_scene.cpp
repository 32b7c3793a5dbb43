/*
 * Builds the motor's projected model for tests and inspects the result. One constructor goes
 * through all the stages up to the prepared view, the other stops after the build, and both work
 * on the model reached through `TheModel`. The link checks descend from edges to stretches and
 * pieces, and from faces to regions, loops and cosedges, and add a line of text for each fault.
 * The polyline helpers turn silhouettes into points and measure how far one set strays from
 * another.
 */
#include "tests/hlr/motor/projected_scene.h"

#include <algorithm>
#include <limits>
#include <sstream>

#include "hlr/motor/regions/stage.h"

namespace {

/// Collects the faults of one kind, and says of each where it was found.
class FaultList {
 public:
  explicit FaultList(std::vector<std::string>& faults) : faults_(faults) {}

  // The arguments are worked out before the call even when the check holds, so each must be valid
  // in both cases. Only a fault has its text put together.
  template <class... Parts>
  void Unless(bool holds, const Parts&... parts) {
    // Once 20 faults are held the rest are dropped, since one broken link can upset many checks.
    if (holds || faults_.size() >= kMostFaults) return;
    std::ostringstream text;
    (text << ... << parts);
    faults_.push_back(text.str());
  }

 private:
  static constexpr std::size_t kMostFaults = 20;
  std::vector<std::string>& faults_;
};

/// Whether `a` comes before `b` in the direction in which the stretch runs.
bool Precedes(const NOXcSedge& stretch, const NOXMABCrvParam& a, const NOXMABCrvParam& b) {
  // Parameters fall along an edge that runs backwards, so the comparison is swapped there: 4
  // precedes 3. A stretch without an owner counts as running forwards, and equal parameters
  // precede neither way.
  return stretch.owner && stretch.owner->runsBackwards ? b < a : a < b;
}

void CheckPieces(const NOXcSedge& stretch, FaultList& faults) {
  faults.Unless(stretch.firstPiece && stretch.firstPiece->param == stretch.startParam, "stretch ", &stretch,
                " does not start with a piece at its start");
  // Trails the walk by one piece, so after the loop it holds the true last piece, or null if there
  // was none, to compare with `lastPiece`.
  const NOXcMedge* previous = nullptr;
  for (const NOXcMedge& piece : stretch.Pieces()) {
    faults.Unless(piece.stretch == &stretch, "piece of another stretch on ", &stretch);
    faults.Unless(piece.previous == previous, "piece ", &piece, " has a wrong previous link");
    if (previous) faults.Unless(Precedes(stretch, previous->param, piece.param), "pieces out of order on ", &stretch);
    if (stretch.owner && stretch.owner->Curve()) {
      const double miss = piece.point.DistanceTo(stretch.owner->PointAt(piece.param));
      faults.Unless(miss < 1e-6, "piece ", &piece, " starts ", miss, " off its curve");
    }
    previous = &piece;
  }
  faults.Unless(stretch.lastPiece == previous, "stretch ", &stretch, " has a wrong last piece");
  // The order is strict here as between pieces, so a last piece that starts right at the end is a
  // fault too.
  if (previous) {
    faults.Unless(Precedes(stretch, previous->param, stretch.endParam), "last piece beyond the end of ", &stretch);
  }
}

void CheckStretches(const NOXcHedge& edge, FaultList& faults) {
  for (const NOXcSedge& stretch : edge.Stretches()) {
    faults.Unless(stretch.owner == &edge, "stretch of another edge");
    CheckPieces(stretch, faults);
    for (const NOXcCosedge& cosedge : stretch.Cosedges()) {
      faults.Unless(cosedge.stretch == &stretch, "cosedge ", &cosedge, " of another stretch");
      if (const NOXcSface* region = cosedge.Region()) {
        // Compares addresses: a region may name its face while the list of that face no longer
        // holds it.
        faults.Unless(region->face->Regions().Any([&](const NOXcSface& listed) { return &listed == region; }),
                      "cosedge ", &cosedge, " bounds a region that its face does not list");
      }
    }
    if (const NOXcSedge* next = stretch.next) {
      // Neighbours must share the node object itself, not just a position, and meet at one
      // parameter.
      faults.Unless(next->startNode == stretch.endNode && next->startParam == stretch.endParam, "stretches of edge ",
                    &edge, " do not join");
    }
  }
}

void CheckRing(const NOXcSloop& loop, FaultList& faults) {
  int forwards = 0;
  for (const NOXcCosedge& cosedge : loop.Cosedges()) {
    faults.Unless(cosedge.next && cosedge.previous, "cosedge ", &cosedge, " is not in a ring");
    // The checks that follow read through both links, so a missing one ends the walk here.
    if (!cosedge.next || !cosedge.previous) return;
    faults.Unless(cosedge.next->previous == &cosedge && cosedge.previous->next == &cosedge, "ring of loop ", &loop,
                  " is not linked both ways at ", &cosedge);
    faults.Unless(cosedge.loop == &loop, "cosedge ", &cosedge, " names another loop");
    faults.Unless(cosedge.GetEndNode() == cosedge.next->GetStartNode(), "cosedges ", &cosedge, " and ", cosedge.next,
                  " share no node");
    // The walk relies on the very links under test, and a ring that never came back to its start
    // would hold it for ever.
    if (++forwards > 100000) return faults.Unless(false, "ring of loop ", &loop, " does not close");
  }
  int backwards = 0;
  // Goes back from the first cosedge until it meets it again. At most one step more than forwards
  // is taken, so a wrong ring shows as a difference instead of running on: with 4 forwards the
  // count stops at 5. An empty loop gives 0 both ways.
  for (const NOXcCosedge* cosedge = loop.firstCosedge; cosedge && backwards <= forwards;) {
    ++backwards;
    if ((cosedge = cosedge->previous) == loop.firstCosedge) break;
  }
  faults.Unless(forwards == backwards, "ring of loop ", &loop, " has ", forwards, " cosedges forwards and ", backwards,
                " backwards");
}

}  // namespace

ProjectedScene::ProjectedScene(NOXMABHLRContainerEntity& entities, const NOXMABHLRCamera& camera)
    : run_(camera, kTestSettings) {
  entities.ResetTemporaries();
  TheModel().Build(entities, {});
  // Has to come between the build and the view, which then boxes the regions as the silhouettes
  // have cut them.
  NOXcSmodel().Run();
  TheView().PrepareEdges();
  TheView().PrepareFaces();
}

BuiltModel::BuiltModel(WalkedScene& scene, const NOXMABHLRCamera& camera) : run_(camera, kTestSettings) {
  scene.Entities().ResetTemporaries();
  TheModel().Build(scene.Entities(), {});
}

std::vector<std::string> LinkFaults(const NOXcHmodel& model) {
  std::vector<std::string> found;
  FaultList faults(found);
  for (const NOXcHedge& edge : model.Edges()) CheckStretches(edge, faults);
  for (const NOXcHface& face : model.Faces()) {
    faults.Unless(face.firstRegion != nullptr, "face ", &face, " has no region");
    // The strips of one face are turned as the face is.
    const NOXcHface* first = model.Faces().Find([&](const NOXcHface& other) { return other.face == face.face; });
    // The search finds at least the strip itself, so `first` is not null.
    faults.Unless(face.orientation == first->orientation && face.boundsSolid == first->boundsSolid, "strip ", &face,
                  " is turned otherwise than its face");
    for (const NOXcSface& region : face.Regions()) {
      faults.Unless(region.face == &face, "region ", &region, " of another face");
      faults.Unless(region.firstLoop != nullptr, "region ", &region, " has no loop");
      for (const NOXcSloop& loop : region.Loops()) {
        faults.Unless(loop.region == &region, "loop ", &loop, " names another region");
        CheckRing(loop, faults);
      }
    }
  }
  return found;
}

std::vector<Polyline> SilhouettePolylines(const NOXcHmodel& model, int perStretch) {
  // Holds when there are cosedges and each has a face that is not a plane. `Any` finds nothing in
  // an empty list, which is why the first cosedge is tested separately.
  const auto isCut = [](const NOXcSedge& stretch) {
    return stretch.firstCosedge && !stretch.Cosedges().Any([](const NOXcCosedge& cosedge) {
      return !cosedge.Face() || cosedge.Face()->SpecType() == SurfaceSpecType::kPlane;
    });
  };
  std::vector<Polyline> polylines;
  for (const NOXcHedge& edge : model.Edges()) {
    for (const NOXcSedge& stretch : edge.Stretches()) {
      if (!edge.IsSilhouette() && !(isCut(stretch) && stretch.ContourSum() != 0)) continue;
      Polyline& polyline = polylines.emplace_back();
      // Both ends are included, so 96 steps make 97 points. `perStretch` must be at least 1, as it
      // divides the ratio.
      for (int i = 0; i <= perStretch; ++i)
        polyline.push_back(edge.PointAt(stretch.ParamAtRatio(1.0 * i / perStretch)));
    }
  }
  return polylines;
}

// Measures one way only, and from the points of `from`, so parts of `to` that lie far from them go
// unnoticed unless it is also called the other way round. An empty `from` gives 0; points with no
// `to` give infinity.
double FarthestFrom(const std::vector<Polyline>& from, const std::vector<Polyline>& to) {
  const auto distanceToSegment = [](const NOXMABMathPoint& point, const NOXMABMathPoint& a, const NOXMABMathPoint& b) {
    const NOXMABMathVector along = b - a;
    const double square = along.SquareNorm();
    // The foot of the perpendicular, held within the segment. From (0, 0, 0) to (10, 0, 0) the
    // point (13, 4, 0) gives 1.3, clamped to 1, and so a distance of 5. A segment of no length is
    // treated as its point `a`.
    const double ratio = square > 0 ? std::clamp(Dot(point - a, along) / square, 0.0, 1.0) : 0;
    return point.DistanceTo(a + ratio * along);
  };
  double farthest = 0;
  for (const Polyline& polyline : from) {
    for (const NOXMABMathPoint& point : polyline) {
      double nearest = std::numeric_limits<double>::infinity();
      for (const Polyline& other : to) {
        for (std::size_t i = 0; i < other.size(); ++i) {
          // At the last point the index stays put and the segment shrinks to that point, so a
          // polyline of one point counts as well.
          nearest = std::min(nearest, distanceToSegment(point, other[i], other[std::min(i + 1, other.size() - 1)]));
        }
      }
      farthest = std::max(farthest, nearest);
    }
  }
  return farthest;
}

NOXMABHLRCamera Parallel(const NOXMABMathPoint& eye, const NOXMABMathPoint& target) {
  return {eye, target, ProjectionKind::kParallel};
}

NOXMABHLRCamera Perspective(const NOXMABMathPoint& eye, const NOXMABMathPoint& target) {
  return {eye, target, ProjectionKind::kPerspective};
}
