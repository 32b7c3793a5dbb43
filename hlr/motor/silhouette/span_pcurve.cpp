// Evening out the points of a span, so that a smooth pcurve can be drawn through them.

#include <algorithm>
#include <cmath>
#include <vector>

#include "hlr/framework/temporary/temporary_factory.h"
#include "hlr/motor/records/motor_state.h"
#include "hlr/motor/silhouette/chain_span.h"
#include "hlr/motor/silhouette/param_box.h"
#include "hlr/motor/silhouette/root_search.h"
#include "math/geometry/boxes/box.h"
#include "math/geometry/parameters/surface_param_set.h"

namespace {

constexpr double kThinningRatio = 0.1;     ///< Of the mean step: a point with a shorter step on either side is dropped.
constexpr double kRefinementRatio = 0.3;   ///< Of the mean step: a step at least this long is halved.
constexpr double kFinestRefinement = 0.1;  ///< In the parameter plane: no shorter step is ever halved.
constexpr int kDeepestRefinement = 11;     ///< Halvings of one step, at the most.
constexpr double kProbeRatio = 0.01;       ///< Of the step that is halved.
/// Of the silhouette function, a cosine: how close to zero a root is searched again, the square of the dot tolerance.
constexpr double kCloseRoot = kDotTolerance * kDotTolerance;
/// Of the sag: how far the contour may stray from a step's chord, so that the curve through the points, and the
/// chords that it is drawn with, stay within the sag.
constexpr double kSagShare = 0.5;
/// Of the span's largest extent in space: how far the contour may stray all the same, where the sag is coarse beside
/// the span, so that an outline is traced alike in whatever units its model is given.
constexpr double kExtentShare = 1e-3;

double MeanStep(const ChainSpan& span) {
  double length = 0;
  span.ForEachStep([&](const NOXcSnode& from, const NOXcSnode& to) { length += from.uv.Distance(to.uv); });
  return length / span.CountBetween();
}

void Thin(const ChainSpan& span, double shortestStep) {
  for (NOXcSnode* point = span.first.next; point != &span.last; point = point->next) {
    if (std::min(point->uv.Distance(point->previous->uv), point->uv.Distance(point->next->uv)) < shortestStep) {
      point->previous->LinkTo(*point->next);
    }
  }
}

/// How far the contour may stray from the chord from `from` to its next point, judged from how much the chain turns at
/// the chord's ends: an arc that turns by a between the ends of a chord c strays about c a / 8 from it.
double EstimatedStray(const NOXcSnode& from) {
  const NOXcSnode& to = *from.next;
  const NOXMABMathVector chord = to.point - from.point;
  double turn = 0;
  if (from.previous) turn = std::max(turn, (from.point - from.previous->point).GetAngle(chord));
  if (to.next) turn = std::max(turn, chord.GetAngle(to.next->point - to.point));
  return chord.Norm() * turn / 8;
}

double ExtentInSpace(const ChainSpan& span) {
  NOXMABMathBox box;
  box.AddPoint(span.first.point);
  span.ForEachStep([&](const NOXcSnode&, const NOXcSnode& point) { box.AddPoint(point.point); });
  const NOXMABMathVector diagonal = box.HighCorner() - box.LowCorner();
  return std::max({diagonal.x, diagonal.y, diagonal.z});
}

/// Whether `point` lies behind the start of the chord from `from` to its next point, or beyond its end.
bool TurnsBack(const NOXcSnode& from, const NOXMABMathPoint& point) {
  const NOXMABMathVector chord = from.next->point - from.point;
  return Dot(point - from.point, chord) < 0 || Dot(from.next->point - point, chord) < 0;
}

double DistanceFromChord(const NOXMABMathPoint& point, const NOXcSnode& from) {
  const NOXMABMathVector chord = from.next->point - from.point;
  const NOXMABMathVector offset = point - from.point;
  const double square = chord.SquareNorm();
  if (square == 0) return offset.Norm();
  return std::sqrt(std::max(0.0, offset.SquareNorm() - Square(Dot(offset, chord)) / square));
}

double LargestStray(const ChainSpan& span) {
  double stray = 0;
  span.ForEachStep([&](const NOXcSnode& from, const NOXcSnode&) { stray = std::max(stray, EstimatedStray(from)); });
  return stray;
}

class Refinement {
 public:
  Refinement(const FaceSilhouettes& found, const NOXMABSurLimits& box, double longestStep, double extent)
      : found_(found),
        box_(box),
        longestStep_(longestStep),
        farthestStray_(std::min(kSagShare * std::sqrt(motorState.tolerances.Sag2), kExtentShare * extent)) {}

  /// All or nothing. Answers how far the contour may stray from the chords between the points that the span is left
  /// with.
  double Refine(const ChainSpan& span) const {
    std::vector<NOXcSnode*> saved;
    bool succeeds = true;
    double largestStray = 0;
    span.ForEachStep([&](NOXcSnode& from, NOXcSnode& to) {
      saved.push_back(&to);
      succeeds = succeeds && RefineChainStep(from, 0, largestStray);
    });
    if (succeeds) return largestStray;
    NOXcSnode* last = &span.first;
    for (NOXcSnode* point : saved) std::exchange(last, point)->LinkTo(*point);
    return LargestStray(span);
  }

 private:
  /// A step that is long in the parameter plane must be halved; a shorter one is halved only where the contour strays
  /// too far from its chord, and stays as it is when that fails.
  /// `largestStray` grows to the stray of every step that is kept.
  bool RefineChainStep(NOXcSnode& from, int depth, double& largestStray) const {
    const NOXMABMath2DVector step = from.next->uv.Difference(from.uv);
    const auto kept = [&] {
      largestStray = std::max(largestStray, EstimatedStray(from));
      return true;
    };
    if (depth >= kDeepestRefinement) return kept();
    const bool isLong = step.Norm() >= longestStep_;
    const double stray = isLong ? 0 : EstimatedStray(from);
    if (!isLong && stray < farthestStray_) {
      largestStray = std::max(largestStray, stray);
      return true;
    }

    const auto root = ContourPointAcross(from, step);
    if (!root) return isLong ? false : kept();
    if (!isLong && DistanceFromChord(root->point, from) < farthestStray_) return kept();
    NOXcSnode& middle = *new NOXcSnode(root->point, root->uv);
    from.InsertAfter(middle);
    return RefineChainStep(from, depth + 1, largestStray) && RefineChainStep(middle, depth + 1, largestStray);
  }

  struct ContourPoint {
    NOXMABSurParam uv;
    NOXMABMathPoint point;
  };

  /// A point of the contour across the middle of the step from `from`, within the grid's box. The contour between two
  /// points of it does not turn back on their chord. A zero of the silhouette function that would lies off the contour
  /// by more than the step, as one within the dot tolerance may where the points lie closer together than the surface
  /// bends, as round a pole: it is searched again, more closely.
  std::optional<ContourPoint> ContourPointAcross(const NOXcSnode& from, const NOXMABMath2DVector& step) const {
    const RootSearch search(found_.face);
    const NOXMABSurParam middle = from.uv.Translate(0.5 * step);
    std::optional<ContourPoint> found;
    for (const double threshold : {kDotTolerance, kCloseRoot}) {
      const auto root = search.RootAcross(middle, ProbeAcross(step), threshold);
      if (!root || !IsInBox(*root)) return std::nullopt;
      found = ContourPoint{*root, found_.face.Surface().EvalPoint(*root)};
      if (!TurnsBack(from, found->point)) break;
    }
    return found;
  }

  NOXMABMath2DVector ProbeAcross(const NOXMABMath2DVector& step) const {
    const NOXMABMath2DVector probe = -kProbeRatio * step.Perpendicular();
    const double limit = Square(std::min(Diagonal(box_).x, Diagonal(box_).y));
    return limit > 0 && limit < probe.SquareNorm() ? limit / probe.SquareNorm() * probe : probe;
  }

  bool IsInBox(const NOXMABSurParam& uv) const {
    const NOXMABMath2DVector margin(found_.face.uTolerance, found_.face.vTolerance);
    return NOXMABSurLimits(LowCorner(box_) - margin, HighCorner(box_) + margin, box_.GetReference(), false)
        .Contains(uv);
  }

  const FaceSilhouettes& found_;
  const NOXMABSurLimits& box_;
  double longestStep_;
  double farthestStray_;
};

}  // namespace

NOXMABHLRPCurveTemp* BuildChainPCurve(const FaceSilhouettes& found, const ChainSpan& span,
                                      const NOXMABSurLimits& gridBox, double& largestStray) {
  const NOXcHface& face = found.face;
  const bool isRuling = face.SpecType() == SurfaceSpecType::kCone || face.SpecType() == SurfaceSpecType::kCylinder;
  largestStray = 0;
  if (!isRuling) {
    const double meanStep = MeanStep(span);
    Thin(span, kThinningRatio * meanStep);
    largestStray =
        Refinement(found, gridBox, std::max(kRefinementRatio * meanStep, kFinestRefinement), ExtentInSpace(span))
            .Refine(span);
  }
  NOXMABSetOfSurParams params(span.first.uv, span.CountBetween());
  int count = 0;
  params.Set(count++, span.first.uv);
  span.ForEachStep([&](const NOXcSnode&, const NOXcSnode& point) { params.Set(count++, point.uv); });
  return face.face->GetTemporaryFactory()->CreatePCurve(params, &face.Surface());
}
