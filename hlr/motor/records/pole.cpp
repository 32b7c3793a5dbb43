/*
 * Describes a gap in a loop that runs along one side of a surface's parameter domain, and moves
 * parameters near it into the face. DetectPole tests the gap and appends a NOXMABHLRPole, whose
 * constructor works out the constant direction, the face's side and a limit close to the gap.
 * PullParam relies on that side and limit.
 */
#include "hlr/motor/records/records.h"

namespace {

constexpr double kStep = NOXcTolerances::ParamTol;
constexpr double kSmallestTurnInDegrees = 1e-9;

/// Scales a step so that the normal turns by a fixed small angle over it.
double ScaleByNormalTurn(const NOXMABHLRSurface* surface, const NOXMABSurParam& a, const NOXMABSurParam& b,
                         double step) {
  if (!surface) return 0;
  const double turn = surface->EvalNormal(a).GetAngleInDegrees(surface->EvalNormal(b));
  // The turn is taken to grow in proportion to the step, so a turn of four times kDotTolerance
  // halves the step. A turn near zero would make the quotient huge, so the step then stays as it
  // is.
  return turn > kSmallestTurnInDegrees ? step * 2 * kDotTolerance / turn : step;
}

PoleSide SideOf(int constantAxis, bool faceAtLarger) {
  if (constantAxis == 0) return faceAtLarger ? PoleSide::kFaceAtLargerU : PoleSide::kFaceAtSmallerU;
  return faceAtLarger ? PoleSide::kFaceAtLargerV : PoleSide::kFaceAtSmallerV;
}

bool RunsAlongSideOfDomain(const NOXcHface& face, const NOXMABMath2DPoint& a, const NOXMABMath2DPoint& b) {
  const NOXMABSurLimits domain = face.Surface().GetParamDomain();
  const auto bothAt = [&](int axis, double side, double tolerance) {
    return std::abs(a[axis] - side) < tolerance && std::abs(b[axis] - side) < tolerance;
  };
  return bothAt(0, domain.GetUMin(), face.uTolerance) || bothAt(0, domain.GetUMax(), face.uTolerance) ||
         bothAt(1, domain.GetVMin(), face.vTolerance) || bothAt(1, domain.GetVMax(), face.vTolerance);
}

}  // namespace

NOXMABHLRPole::NOXMABHLRPole(const NOXMABHLRSurface* surface, const NOXMABSurParam& a, const NOXMABSurParam& b,
                             const NOXMABSurParam& inside) {
  const NOXMABMath2DVector along = b.Difference(a);
  const int axis = std::abs(along.x) < kStep ? 0 : 1;
  if (std::abs(along[axis]) >= kStep) return;

  const double towardsFace = inside.Difference(b)[axis];
  // When the far end lies within kStep of the gap, no side can be told: the kind keeps its
  // default, and the limit is set towards larger values.
  if (std::abs(towardsFace) > kStep) kind = SideOf(axis, towardsFace > 0);

  NOXMABMath2DVector step;
  step[axis] = towardsFace < -kStep ? -kStep : kStep;
  const NOXMABSurParam middle = ParamBetween(0.5, a, b);
  value = a.GetParams()[axis];
  limit = value + ScaleByNormalTurn(surface, middle, middle.Translate(step), step[axis]);
}

void NOXMABHLRPole::PullParam(NOXMABSurParam& uv) const {
  if (kind == PoleSide::kNone) return;
  const int axis = kind == PoleSide::kFaceAtLargerU || kind == PoleSide::kFaceAtSmallerU ? 0 : 1;
  NOXMABMath2DVector pull;
  pull[axis] = (limit - uv.GetParams()[axis]) / 2;
  // Only a parameter on the pole's side of the limit moves, by half its distance to it. With the
  // face at larger u and a limit of 0.01, 0 becomes 0.005 and 0.02 stays.
  if (kind == SideOf(axis, pull[axis] > 0)) uv.Offset(pull);
}

void NOXcHface::SetPoleSide(const NOXMABSurParam& gapStart, const NOXMABSurParam& gapEnd,
                            const NOXMABSurParam& farEnd) {
  const int axis = std::abs(gapEnd.Difference(gapStart).x) < uTolerance ? 0 : 1;
  poleSide = SideOf(axis, farEnd.Difference(gapEnd)[axis] > 0);
}

void NOXcHface::DetectPole(const NOXMABSurParam& gapStart, const NOXMABSurParam& gapEnd, const NOXMABSurParam& farEnd) {
  if (!HasSurface() || SpecType() == SurfaceSpecType::kCylinder || SpecType() == SurfaceSpecType::kPlane) return;
  if (!RunsAlongSideOfDomain(*this, gapStart.GetParams(), gapEnd.GetParams())) return;
  poles.Append(*new NOXMABHLRPole(&Surface(), gapStart, gapEnd, farEnd));
  ++poleCount;
}
