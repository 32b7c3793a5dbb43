/*
 * Links edges to their vertices and faces, and measures how much the curvature changes across an
 * edge. Construction joins the rings around the end vertices; `AddFace` then records the
 * neighbours. For the contrast, an exact edge finds its coedge in each of its two faces, follows
 * the coedge's pcurve to a surface point, measures the bending across the edge there, and compares
 * the two results.
 */
#include "hlr/framework/topology/edge.h"

#include <algorithm>

#include "hlr/framework/geometry/curve.h"
#include "hlr/framework/geometry/pcurve.h"
#include "hlr/framework/geometry/surface.h"
#include "hlr/framework/topology/face.h"

namespace {

constexpr double kFullContrast = 1;

/// Between faces that bend opposite ways, curvatures below the first are noise; one above the second is an inflection.
constexpr double kNegligibleCurvature = 1e-3;
constexpr double kDistinctCurvature = 1e-2;

double ContrastBetween(double first, double second, double flatCurvature) {
  const double weaker = std::min(std::abs(first), std::abs(second));
  const double stronger = std::max(std::abs(first), std::abs(second));
  if (first * second < 0 && stronger < kNegligibleCurvature) return 0;
  if (first * second < 0 && stronger > kDistinctCurvature) return kFullContrast;
  // Two flat faces must leave here: with `flatCurvature` 0 the quotient below would be 0 / 0.
  if (weaker == stronger) return 0;

  // The logarithm is infinite beside a flat face when `flatCurvature` is 0, which this form of x / (x + 1) bears.
  const double logRatio = std::log((stronger + std::abs(flatCurvature)) / (weaker + std::abs(flatCurvature)));
  // Curvatures 2 and 1 give ln 2 = 0.69 and a contrast of 0.41; a `flatCurvature` of 1 damps this
  // to ln 1.5 = 0.41 and 0.29.
  return 0.5 * stronger / (1 + 1 / logRatio);
}

}  // namespace

NOXMABHLREdge::NOXMABHLREdge(NOXMABHLRTag tag, int entityId, NOXMABHLRContainer* container, NOXMABHLRVertex* start,
                             NOXMABHLRVertex* end, NOXMABHLRCurve* curve)
    : NOXMABHLRTopology(tag, container), entityId_(entityId), start_(start), end_(end), curve_(curve) {
  if (start != nullptr) start->AddEdge(*this);
  // A closed edge joins once: a second `AddEdge` would link it to itself and cut the other edges
  // off the ring.
  if (end != nullptr && end != start) end->AddEdge(*this);
}

// A face added twice takes two places, so an edge with the same face on both sides counts two.
void NOXMABHLREdge::AddFace(NOXMABHLRFace* face, NOXMABHLRMemoryManager& memory) {
  if (faceCount_ < kInlineFaceCount) {
    firstFaces_[faceCount_] = face;
  } else {
    furtherFaces_.Add(*memory.New<FaceNode>(face));
  }
  ++faceCount_;
}

NOXMABHLRFace* NOXMABHLREdge::GetFace(int index) const {
  if (index < 0 || index >= faceCount_) return nullptr;
  if (index < kInlineFaceCount) return firstFaces_[index];
  // The oldest member of a ring is its second.
  return std::next(furtherFaces_.begin(), index - kInlineFaceCount + 1)->face;
}

// A closed edge uses only `nextAtStart_`, so this and the setter must both test the start first.
NOXMABHLREdge* NOXMABHLREdge::NextEdgeAround(const NOXMABHLRVertex& vertex) const {
  if (&vertex == start_) return nextAtStart_;
  return &vertex == end_ ? nextAtEnd_ : nullptr;
}

void NOXMABHLREdge::SetNextEdgeAround(const NOXMABHLRVertex& vertex, NOXMABHLREdge* next) {
  if (&vertex == start_) {
    nextAtStart_ = next;
  } else if (&vertex == end_) {
    nextAtEnd_ = next;
  }
}

const NOXMABHLRRingNode* NOXMABHLREdgeExact::FindUseInFace(const NOXMABHLRFace& face) const {
  for (const NOXMABHLRLoop& loop : face.GetLoops()) {
    for (const NOXMABHLRRingNode& coedge : loop.GetCoedges()) {
      if (coedge.edge == this) return &coedge;
    }
  }
  return nullptr;
}

std::optional<CrossCurvature> NOXMABHLREdgeExact::EvalCrossCurvature(const NOXMABCrvParam& t,
                                                                     const NOXMABHLRFace& face) const {
  const NOXMABHLRRingNode* coedge = FindUseInFace(face);
  const NOXMABHLRSurface* surface = face.GetSurface();
  if (coedge == nullptr || coedge->pcurve == nullptr || surface == nullptr || GetCurve() == nullptr)
    return std::nullopt;

  // The direction a Su + b Sv is perpendicular to the edge.
  const NOXMABSurParam uv = coedge->pcurve->EvalPoint(t);
  const NOXMABMathVector tangent = GetCurve()->EvalFirstDerivative(t);
  const auto [du, dv] = surface->EvalFirstDerivatives(uv);
  // Example: on a cylinder of radius 5 with u as the angle and v along the axis, a ruling has a =
  // -1 and b = 0, and the result is 5 / 25 = 0.2 in size.
  const double a = -Dot(tangent, dv);
  const double b = Dot(tangent, du);
  const double squareSpeed = (a * du + b * dv).SquareNorm();
  if (squareSpeed == 0) return std::nullopt;

  const auto [duu, duv, dvv] = surface->EvalSecondDerivatives(uv);
  // The orientation field must be set by now: while it is 0, normal and curvature come out as 0.
  const NOXMABMathVector normal = face.GetOrientationField() * face.GetStoredSense() * surface->EvalNormal(uv);
  return CrossCurvature{Dot(normal, a * a * duu + 2 * a * b * duv + b * b * dvv) / squareSpeed, normal};
}

double NOXMABHLREdgeExact::GetCurvatureContrast(double flatCurvature) {
  if (contrast_) return *contrast_;
  // This answer is not kept, so a later call sees added faces or a new smoothness; a measured one
  // hides such changes.
  if (GetFaceCount() != 2 || IsSharp()) return kFullContrast;

  const NOXMABCrvParam middle(0.5, GetStartParam(), GetEndParam());
  const std::optional<CrossCurvature> first = EvalCrossCurvature(middle, *GetFace(0));
  const std::optional<CrossCurvature> second = EvalCrossCurvature(middle, *GetFace(1));
  contrast_ = first && second ? ContrastBetween(first->curvature, second->curvature, flatCurvature) : kFullContrast;
  return *contrast_;
}
