/*
 * Checks an entity numerically, by sampling instead of comparing with stored results. Each coedge
 * is followed in the direction of its loop, and its pcurve, lifted through the surface, is held
 * against the edge's curve and against any specs. The loops' pcurves also become polygons in (u,
 * v), which show whether a loop is outer and on which side of a coedge the face lies. Faces come
 * first, and edges are checked against their vertices only if nothing has failed by then.
 */
#include "tests/binding/adaptors/entity_checks.h"

#include <gtest/gtest.h>

#include <vector>

#include "hlr/framework/geometry/curve.h"
#include "hlr/framework/geometry/pcurve.h"
#include "hlr/framework/geometry/surface.h"
#include "hlr/framework/topology/vertex.h"

namespace {

using Coedge = NOXMABHLRRingNode;
using Polygon = std::vector<NOXMABMath2DPoint>;

constexpr int kSamples = 32;
// A distance in the placed model's space, not in (u, v).
constexpr double kTolerance = 2e-6;

double Gap(const NOXMABMathPoint& a, const NOXMABMathPoint& b) { return std::sqrt(Dot(a - b, a - b)); }
double Length(const NOXMABMathVector& v) { return std::sqrt(Dot(v, v)); }

// Turns a fraction of the way along the loop into a parameter of the edge. For a coedge that runs
// against its edge the fraction is mirrored: 0.25 along the loop is 0.75 along the edge.
NOXMABCrvParam AlongLoop(const Coedge& coedge, double fraction) {
  return {coedge.sense > 0 ? fraction : 1 - fraction, coedge.edge->GetStartParam(), coedge.edge->GetEndParam()};
}

NOXMABSurParam UvAlongLoop(const Coedge& coedge, double fraction) {
  return coedge.pcurve->EvalPoint(AlongLoop(coedge, fraction));
}

Polygon PolygonOf(const NOXMABHLRLoop& loop) {
  Polygon polygon;
  for (const Coedge& coedge : loop.GetCoedges()) {
    // Both ends of each coedge are kept, giving 33 points. Where two coedges meet at a pole with
    // different (u, v), the jump between them thus becomes a side of the polygon.
    for (int i = 0; i <= kSamples; ++i) polygon.push_back(UvAlongLoop(coedge, 1.0 * i / kSamples).GetParams());
  }
  return polygon;
}

// Positive for a polygon that runs counter-clockwise: the unit square taken from (0, 0) by way of
// (1, 0) gives 2 / 2 = 1. An empty polygon gives 0, since the loop then never starts.
double SignedArea(const Polygon& polygon) {
  double twice = 0;
  for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
    twice += (polygon[j].x - polygon[i].x) * (polygon[j].y + polygon[i].y);
  }
  return twice / 2;
}

// Counts the sides that a ray towards greater x crosses, over all polygons together, so a point
// within a hole is crossed out again by the hole's own polygon.
bool IsInside(const NOXMABMath2DPoint& point, const std::vector<Polygon>& polygons) {
  bool inside = false;
  for (const Polygon& polygon : polygons) {
    for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
      const NOXMABMath2DPoint &a = polygon[j], &b = polygon[i];
      // A side counts only if exactly one of its ends lies above the point. This counts a corner
      // shared by two sides correctly and leaves out level sides, for which the division would be
      // by zero.
      if ((a.y > point.y) != (b.y > point.y)) inside ^= a.x + (point.y - a.y) / (b.y - a.y) * (b.x - a.x) > point.x;
    }
  }
  return inside;
}

/// How far a point lies from the shape that the surface's spec describes; 0 without a spec.
double DistanceFromSpec(const NOXMABHLRSurface& surface, const NOXMABMathPoint& p) {
  if (const auto* plane = surface.GetSpecAs<NOXMABHLRPlaneSpec>()) return Dot(p - plane->GetOrigin(), plane->GetAxis());
  if (const auto* ball = surface.GetSpecAs<NOXMABHLRSphereSpec>()) return Gap(p, ball->GetCentre()) - ball->GetRadius();
  if (const auto* cylinder = surface.GetSpecAs<NOXMABHLRCylinderSpec>()) {
    return Length(Cross(p - cylinder->GetOrigin(), cylinder->GetAxis())) - cylinder->GetRadius();
  }
  if (const auto* ring = surface.GetSpecAs<NOXMABHLRTorusSpec>()) {
    const NOXMABMathVector offset = p - ring->GetCentre();
    // Works in the plane through the axis and the point. With radii 5 and 2, a point 8 from the
    // axis and 4 above the centre is hypot(3, 4) = 5 from the core circle, and so 3 off the
    // surface.
    const double fromCore = Length(Cross(offset, ring->GetAxis())) - ring->GetMajorRadius();
    return std::hypot(fromCore, Dot(offset, ring->GetAxis())) - ring->GetMinorRadius();
  }
  return 0;
}

double DistanceFromSpec(const NOXMABHLRCurve& curve, const NOXMABMathPoint& p) {
  if (const auto* line = curve.GetSpecAs<NOXMABHLRLineSpec>()) {
    const auto& [first, second] = line->GetPoints();
    // The cross product is the area of a parallelogram on the line's two points; divided by its
    // base it leaves the height, whatever the distance between the points.
    return Length(Cross(p - first, second - first)) / Gap(first, second);
  }
  if (const auto* circle = curve.GetSpecAs<NOXMABHLRCircleSpec>()) {
    const NOXMABMathVector offset = p - circle->GetCentre();
    // The first term alone would accept a whole sphere and the second a whole plane; both vanish
    // together only on the circle.
    return std::hypot(Length(offset) - circle->GetRadius(), Dot(offset, circle->GetNormal()));
  }
  return 0;
}

void ExpectPCurveFollowsEdge(const Coedge& coedge, const NOXMABHLRSurface& surface) {
  const NOXMABHLRCurve& curve = *coedge.edge->GetCurve();
  for (const double fraction : {0.0, 0.137, 0.5, 0.81, 1.0}) {
    const NOXMABMathPoint point = curve.EvalPoint(AlongLoop(coedge, fraction));
    EXPECT_LT(Gap(surface.EvalPoint(UvAlongLoop(coedge, fraction)), point), kTolerance);
    EXPECT_NEAR(DistanceFromSpec(surface, point), 0, kTolerance);
    EXPECT_NEAR(DistanceFromSpec(curve, point), 0, kTolerance);
  }
  const NOXMABCrvParam t = AlongLoop(coedge, 0.37);
  const auto [du, dv] = surface.EvalFirstDerivatives(coedge.pcurve->EvalPoint(t));
  const NOXMABMath2DVector rate = coedge.pcurve->EvalFirstDerivative(t);
  const NOXMABMathVector tangent = curve.EvalFirstDerivative(t);
  // By the chain rule the pcurve's rate, carried through the surface's derivatives, must equal the
  // curve's tangent. The bound is relative to the tangent, because its length depends on the
  // parametrisation.
  EXPECT_LT(Length(rate.x * du + rate.y * dv - tangent), 1e-4 * Length(tangent));
  EXPECT_TRUE(coedge.pcurve->GetLimits().Contains(t));
}

void ExpectLoopCloses(const NOXMABHLRLoop& loop, const NOXMABHLRSurface& surface) {
  const Coedge* previous = nullptr;
  // Finds the last coedge first, so that the first one is checked against it and the loop is
  // closed all round. A loop of one coedge is checked against itself.
  for (const Coedge& coedge : loop.GetCoedges()) previous = &coedge;
  for (const Coedge& coedge : loop.GetCoedges()) {
    // Comparing the two ends in space would miss a jump by a whole period, which arrives at the
    // same point. A spot 0.37 of the way across the jump gives it away.
    const NOXMABSurParam end = UvAlongLoop(*previous, 1);
    const NOXMABSurParam start = UvAlongLoop(coedge, 0);
    // Only along a pole does a jump in (u, v) lead nowhere.
    EXPECT_LT(Gap(surface.EvalPoint({0.37, 0.37, end, start}), surface.EvalPoint(start)), kTolerance);
    previous = &coedge;
  }
}

// Gives the (u, v) reached by a step of 1e-4 in space from the middle of the coedge, towards the
// side where the face must lie. The normal crossed with the direction of travel points left, and
// the senses of face and coedge each turn it round.
NOXMABMath2DPoint StepToTheLeft(const Coedge& coedge, const NOXMABHLRFace& face) {
  const NOXMABCrvParam middle = AlongLoop(coedge, 0.5);
  const NOXMABSurParam uv = coedge.pcurve->EvalPoint(middle);
  const NOXMABMathVector normal = face.GetSurface()->EvalNormal(uv);
  EXPECT_NEAR(Length(normal), 1, 1e-12);

  const NOXMABMathVector ahead = coedge.edge->GetCurve()->EvalFirstDerivative(middle).Normalized();
  const NOXMABMathVector step = 1e-4 * face.GetSense() * coedge.sense * Cross(normal, ahead);
  const auto [du, dv] = face.GetSurface()->EvalFirstDerivatives(uv);
  // Solves step = a * du + b * dv. With du = (2, 0, 0), dv = (0, 1, 0), the normal along z and a
  // step of 1e-4 along y, the area is 2, a is 0 and b is 2e-4 / 2 = 1e-4. The area keeps its sign,
  // so a normal opposed to du x dv also works.
  const double area = Dot(Cross(du, dv), normal);
  return uv.GetParams() + NOXMABMath2DVector(Dot(Cross(step, dv), normal) / area, Dot(Cross(du, step), normal) / area);
}

void ExpectSoundFace(const NOXMABHLRFace& face) {
  ASSERT_GT(face.GetLoopCount(), 0);
  std::vector<Polygon> polygons;
  for (const NOXMABHLRLoop& loop : face.GetLoops()) {
    for (const Coedge& coedge : loop.GetCoedges()) {
      // Must come before the checks that evaluate the pcurve. A fatal failure leaves this function
      // only, so the caller has to look for it.
      ASSERT_NE(coedge.pcurve, nullptr);
      ExpectPCurveFollowsEdge(coedge, *face.GetSurface());
    }
    ExpectLoopCloses(loop, *face.GetSurface());
    polygons.push_back(PolygonOf(loop));
    // An outer loop runs counter-clockwise in (u, v) when the stored sense is positive, and a hole
    // runs the other way. Only the first loop may be outer.
    const bool isOuter = face.GetStoredSense() * SignedArea(polygons.back()) > 0;
    EXPECT_EQ(isOuter, polygons.size() == 1);
  }
  // A second pass is needed because the test for a point inside the face counts crossings with
  // every loop, holes included.
  for (const NOXMABHLRLoop& loop : face.GetLoops()) {
    for (const Coedge& coedge : loop.GetCoedges()) EXPECT_TRUE(IsInside(StepToTheLeft(coedge, face), polygons));
  }
}

}  // namespace

void ExpectReadyForTheMotor(const NOXMABHLREntity& entity) {
  for (const NOXMABHLRFace& face : entity.GetFaces()) {
    ExpectSoundFace(face);
    // One bad face would bring a flood of follow-on failures. This also stops after the first face
    // if the running test had failed before the call.
    if (testing::Test::HasFailure()) return;
  }
  for (const NOXMABHLREdge& edge : entity.GetEdges()) {
    EXPECT_LT(Gap(edge.GetCurve()->EvalPoint(edge.GetStartParam()), edge.GetStartVertex()->GetPoint()), kTolerance);
    EXPECT_LT(Gap(edge.GetCurve()->EvalPoint(edge.GetEndParam()), edge.GetEndVertex()->GetPoint()), kTolerance);
    // Looking up the identity must lead back to this very edge, which fails if two edges share
    // one.
    EXPECT_EQ(entity.FindByIdentity(edge.GetIdentity()), &edge);
  }
}
