// Linking the cosedges of silhouettes into the loops of their face.

#include <algorithm>
#include <limits>
#include <vector>

#include "hlr/motor/silhouette/steps.h"

namespace {

constexpr double kBelowEveryAngle = -10;

/// The cosedge of the boundary that leaves the crossing point. At a pole several start at its node.
NOXcCosedge* FindLoopCosedgeAt(const NOXcInterSilh& crossing) {
  if (!crossing.loop) return nullptr;
  NOXcCosedge* nearest = nullptr;
  double nearestSquare = std::numeric_limits<double>::infinity();
  for (NOXcCosedge& cosedge : crossing.loop->Cosedges()) {
    if (cosedge.GetStartNode() != crossing.node) continue;
    const double square = cosedge.GetSurfaceParam(cosedge.StartParam()).SquareDistance(crossing.uv);
    if (square >= nearestSquare) continue;
    nearest = &cosedge;
    nearestSquare = square;
  }
  return nearest;
}

/// How far a loop turns, in the parameter plane, from `arriving` into `leaving`.
double AngleAtNode(const NOXcHface& face, const NOXcInterSilh& crossing, const NOXcCosedge& arriving,
                   const NOXcCosedge& leaving) {
  const auto direction = [&](const NOXcCosedge& cosedge, const NOXMABCrvParam& param) {
    return face.ParamDirection(crossing.uv, cosedge.sense * cosedge.stretch->owner->TangentAt(param));
  };
  const NOXMABMath2DVector before = direction(arriving, arriving.EndParam());
  const NOXMABMath2DVector after = direction(leaving, leaving.StartParam());
  if (std::abs(Cross(before, after)) <= kMathTolerance) return Dot(before, after) < -kMathTolerance ? kPi : 0;
  return std::atan2(Cross(before, after), Dot(before, after));
}

/// The two cosedges of a silhouette, as seen from one of its ends.
struct SilhouetteEnd {
  const NOXcInterSilh* crossing;
  NOXcCosedge* arriving;
  NOXcCosedge* leaving;
};

std::vector<SilhouetteEnd> EndsOfOpenSilhouettes(const FaceSilhouettes& found) {
  std::vector<SilhouetteEnd> ends;
  for (const NOXcSilhFace& edge : found.Edges()) {
    if (edge.IsClosed()) continue;
    ends.push_back({edge.start, &edge.Backward(), &edge.Forward()});
    ends.push_back({edge.end, &edge.Forward(), &edge.Backward()});
  }
  return ends;
}

void LinkToBoundary(const SilhouetteEnd& end) {
  NOXcCosedge* following = FindLoopCosedgeAt(*end.crossing);
  if (!following) return;
  end.arriving->next = following;
  end.leaving->previous = following->previous;
}

/// Where other silhouettes end at the same point, each cosedge turns into the one that lies farthest to its left.
void LinkAtNodes(const NOXcHface& face, const SilhouetteEnd& end, const std::vector<SilhouetteEnd>& ends) {
  const int sense = SignOf(face.face->GetStoredSense());
  double sharpestOut = kBelowEveryAngle;
  double sharpestIn = kBelowEveryAngle;
  for (const SilhouetteEnd& other : ends) {
    if (&other == &end || other.crossing != end.crossing) continue;
    if (const double turn = sense * AngleAtNode(face, *end.crossing, *end.arriving, *other.leaving);
        turn > sharpestOut) {
      sharpestOut = turn;
      end.arriving->next = other.leaving;
    }
    if (const double turn = sense * AngleAtNode(face, *end.crossing, *other.arriving, *end.leaving);
        turn > sharpestIn) {
      sharpestIn = turn;
      end.leaving->previous = other.arriving;
    }
  }
}

/// Whether following the links leads back to `first`, with each of them answered by a link the other way.
bool IsInRing(const NOXcCosedge& first) {
  for (const NOXcCosedge* cosedge = &first; cosedge->next && cosedge->next->previous == cosedge;
       cosedge = cosedge->next) {
    if (cosedge->next == &first) return true;
  }
  return false;
}

}  // namespace

bool SpliceSilhouettes(const FaceSilhouettes& found) {
  for (const NOXcSilhFace& edge : found.Edges()) {
    if (!edge.IsClosed()) continue;
    for (NOXcCosedge* cosedge : {&edge.Forward(), &edge.Backward()}) cosedge->LinkTo(*cosedge);
  }
  const std::vector<SilhouetteEnd> ends = EndsOfOpenSilhouettes(found);
  for (const SilhouetteEnd& end : ends) LinkToBoundary(end);
  for (const SilhouetteEnd& end : ends) LinkAtNodes(found.face, end, ends);

  for (const SilhouetteEnd& end : ends) {
    if (!end.arriving->next || !end.leaving->previous) return false;
    end.arriving->LinkTo(*end.arriving->next);
    end.leaving->previous->LinkTo(*end.leaving);
  }
  return std::all_of(ends.begin(), ends.end(), [](const SilhouetteEnd& end) { return IsInRing(*end.leaving); });
}
