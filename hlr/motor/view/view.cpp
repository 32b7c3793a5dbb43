#include "hlr/motor/view/view.h"

#include "hlr/motor/model/model.h"
#include "host/services/options.h"
#include "math/geometry/evaluation/surface_grid_evaluation.h"

namespace {

/// No axis and no diagonal of a model is likely to have this direction.
constexpr NOXMABMathVector kPerturbationDirection(0.52745, -0.53629, 0.498234);
constexpr double kPerturbationAngle = 1e-6;

constexpr int kDepthSamples = 7;

ViewFrame FrameAcross(const NOXMABMathVector& direction) {
  NOXMABMathVector second = Cross(direction, NOXMABMathI);
  if (second.SquareNorm() < kMathSquareEpsilon) second = Cross(direction, NOXMABMathJ);
  second.Normalize();
  return {Cross(second, direction).Normalized(), second};
}

NOXMABMathPoint PerturbedEye(const NOXMABHLRCamera& camera) {
  const NOXMABMathVector toEye = camera.eye - camera.target;
  const NOXMABMathVector aside = UnitVector(Cross(kPerturbationDirection, UnitVector(toEye)));
  return camera.eye + toEye.Norm() * kPerturbationAngle * aside;
}

std::unique_ptr<NOXMABHLRProjection> ProjectionFrom(const NOXMABMathPoint& eye, const NOXMABHLRCamera& camera) {
  return NOXMABHLRProjection::Create(eye, camera.target, camera.kind, NOXMABMathK);
}

void IncludeDepths(NOXMABMathBoxf& box, double depth, double margin) {
  box.low.z = std::min(box.low.z, depth - margin);
  box.high.z = std::max(box.high.z, depth + margin);
}

/// Between two samples the surface is taken to stray in depth by no more than the largest step of the grid.
void IncludeSampledDepths(const NOXcView& view, NOXcSface& region) {
  NOXMABSurEvalResult& grid = SharedSurfaceEval();
  region.face->Surface().EvalGrid(region.paramBox, kSurPoint, kDepthSamples, kDepthSamples, grid);

  double depths[kDepthSamples][kDepthSamples];
  double largestStep = 0;
  for (int i = 0; i < kDepthSamples; ++i) {
    for (int j = 0; j < kDepthSamples; ++j) {
      depths[i][j] = view.Project(grid.GetPointGrid().GetPoint(i, j)).z;
      if (i > 0) largestStep = std::max(largestStep, std::abs(depths[i][j] - depths[i - 1][j]));
      if (j > 0) largestStep = std::max(largestStep, std::abs(depths[i][j] - depths[i][j - 1]));
    }
  }
  for (const auto& row : depths) {
    for (const double depth : row) IncludeDepths(region.box, depth, largestStep);
  }
}

/// A dome or a bowl reaches beyond the depths of its outline.
void IncludeBulge(const NOXcView& view, NOXcSface& region) {
  const SurfaceSpecType type = region.face->SpecType();
  if (type == SurfaceSpecType::kPlane || type == SurfaceSpecType::kCylinder) return;
  if (const auto* sphere = region.face->Surface().GetSpecAs<NOXMABHLRSphereSpec>()) {
    IncludeDepths(region.box, view.Project(sphere->GetCentre()).z, std::abs(sphere->GetRadius()));
  } else {
    IncludeSampledDepths(view, region);
  }
}

/// How much larger a length appears at this depth than in the plane of the target.
double ScaleAtDepth(const NOXcView& view, double depth) {
  return view.IsPerspective() ? view.EyeDepth() / (view.EyeDepth() - depth) : 1;
}

/// How far beyond the box of its pieces a stretch may reach. The box of a traced silhouette's pieces holds only its
/// traced curve, beside which the contour may run: as far as that may appear at the stretch's nearest point.
double ReachOf(const NOXcView& view, const NOXcSedge& stretch) {
  const double stray = stretch.owner ? stretch.owner->traceStray : 0;
  if (stray == 0 || stretch.box->IsEmpty()) return 0;
  return stray * ScaleAtDepth(view, stretch.box->high.z);
}

void BoxOutline(const NOXcView& view, NOXcSface& region) {
  for (NOXcSloop& loop : region.Loops()) {
    for (const NOXcCosedge& cosedge : loop.Cosedges()) {
      Require(cosedge.next != nullptr);
      if (!cosedge.pcurve) continue;
      loop.box.AddBox(*cosedge.stretch->box);
      if (&loop == region.firstLoop) {
        region.outlineReach = std::max(region.outlineReach, static_cast<float>(ReachOf(view, *cosedge.stretch)));
      }
    }
  }
  region.box = region.firstLoop ? region.firstLoop->box : NOXMABMathBoxf();
}

}  // namespace

NOXcView::NOXcView(const NOXMABHLRCamera& camera)
    : eye_(camera.eye),
      direction_(UnitVector(camera.eye - camera.target)),
      frame_(FrameAcross(direction_)),
      perspective_(camera.kind != ProjectionKind::kParallel),
      perturbationIsOn_(option_on("tavik_perturb_view")),
      exact_(ProjectionFrom(camera.eye, camera)),
      perturbed_(ProjectionFrom(perturbationIsOn_ && !perspective_ ? PerturbedEye(camera) : camera.eye, camera)),
      eyeDepth_(exact_->GetDepth()) {}

NOXMABMathVector NOXcView::DirectionOnEdge(const NOXcHedge& edge, const NOXMABCrvParam& param) const {
  return perspective_ ? DirectionAt(edge.PointAt(param)) : direction_;
}

NOXMABMathVector NOXcView::DirectionOnFace(const NOXcHface& face, const NOXMABSurParam& uv) const {
  return perspective_ ? DirectionAt(face.Surface().EvalPoint(uv)) : direction_;
}

ViewFrame NOXcView::FrameAt(const NOXMABMathPoint& point) const {
  return perspective_ ? FrameAcross(DirectionAt(point)) : frame_;
}

void NOXcView::PrepareEdges() const {
  TheModel().ForEachStretch([](NOXcSedge& stretch) {
    stretch.ProjectPieces();
    stretch.ComputeBox();
  });
}

void NOXcView::PrepareFaces() const {
  TheModel().ForEachRegion([this](NOXcSface& region) {
    BoxOutline(*this, region);
    if (region.facing != 0 && !region.box.IsEmpty()) IncludeBulge(*this, region);
  });
}
