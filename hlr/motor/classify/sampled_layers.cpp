#include "hlr/motor/classify/sampled_layers.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "hlr/motor/classify/triangle_location.h"
#include "hlr/motor/view/view.h"
#include "math/geometry/boxes/box_2d.h"

namespace {

using Location = TriangleLocator::Location;

constexpr std::size_t kMostExclusions = 20;  ///< Places already counted that are remembered, for each list.
/// In model units: by how much a surface point must be nearer to the eye to lie in front. Fit for a model of 10 units
/// or more, which has a tolerance of at least 1e-5.
constexpr double kLeastLead = 1e-6;
/// In tolerances: the same for a smaller model, whose tolerance is 1e-6 of its size, so that the lead stays as small
/// beside the model in any units.
constexpr double kLeastLeadInTolerances = 0.1;
constexpr double kNearOwnParam = 0.1;  ///< Of a cell, about a layer of a node's own outline already counted.
/// A point of the face or of the outline is shot at the surface from its nearest miss only when the triangles missed it
/// by less than this, as the sum of the nearest miss's barycentric coordinates.
constexpr double kNearMissForShooting = 3.0;
constexpr double kGrazingCosine = 0.5;  ///< Below this the face is taken to graze the view at a hit.
constexpr int kOwnEdgeSteps = 4;  ///< Places from a hit to the point's own, where the surface must follow the sight.
constexpr double kEdgeOnCosine = 0.001;  ///< Below this the line of sight touches the surface rather than crossing it.
constexpr int kTouchSteps = 8;  ///< Places from a node's own to a hit near it, where a touching surface must follow.
/// Below this the face is taken to be edge-on at a node where a tangent neighbour's silhouette ends.
constexpr double kTangentCosine = 0.01;
/// Of the model's size: the largest gap between a node's edge and its face that a touch allows for, as models from
/// other modellers leave.
constexpr double kLargestGapShare = 1e-3;

// How far a surface point lies ahead of the point, in the tolerances of the classification.
constexpr double kOnSurfaceLead = 10;  ///< Less than this: the point lies on the surface.
constexpr double kClearLead = 100;     ///< Up to this, a hit of the final shot is not counted as a layer.
/// A layer this far ahead of a point of the outline is not the face beside it. Near the face's own silhouette, and
/// nearer still to a cusp of it, the face beside the point runs further ahead.
constexpr double kWellAheadLead = 1000;
constexpr double kOnOwnSilhouetteFactor = 10;
constexpr double kNearOwnCuspFactor = 100;
/// Where the face meets the line of sight edge-on at the hit, a layer must lie this many times further ahead still.
constexpr double kEdgeOnFactor = 10;

/// The layers of one region that hide one point, found cell by cell.
class SampledClassification {
 public:
  SampledClassification(const SampleGrid& grid, ViewRecord& point, double tolerance)
      : grid_(grid), region_(grid.Region()), point_(point), tolerance_(tolerance), locator_(grid, point) {}

  SampledLayers Run(int coverage);

 private:
  void NoteOwnPosition();
  void SearchCell(int i, int j);
  NOXMABSurParam NearestCellCentre() const;
  /// Whether a point of the face was found at its own place, too near to tell a layer.
  bool IsOwnPlace(const Location& location) const;
  void Weigh(int i, int j, const Location& location);
  bool IsNewLayer(int i, int j, const Location& location);
  bool HoldsHit(const NOXMABSurParam& uv) const;
  bool CrossesAsRegionFaces(const NOXMABSurParam& uv) const;
  bool IsOnOwnEdge() const;
  std::optional<NOXMABSurParam> OwnParam() const;
  bool SnapToOwnEdge(Location& location) const;
  bool IsInOwnWedge(const NOXMABSurParam& uv, const NOXMABSurParam& own, double margin) const;
  void ShootFinally();
  std::optional<NOXMABSurParam> ShootFromStarts() const;
  double LeadOf(const NOXMABSurParam& uv) const;
  /// The sample nearest to the point in the view among those that lie far enough ahead of it to count.
  std::optional<NOXMABSurParam> NearestSampleAhead() const;
  int CountFinalHit(const NOXMABSurParam& uv, double lead) const;
  std::optional<NOXMABSurParam> NodeParamOnFace() const;
  bool IsTouch(const NOXMABSurParam& uv) const;
  bool EndsTangentSilhouette() const;

  const SampleGrid& grid_;
  const NOXcSface& region_;
  ViewRecord& point_;
  double tolerance_;
  TriangleLocator locator_;
  std::vector<std::pair<int, int>> countedCells_;  ///< For a point of a stretch on the outline.
  std::vector<NOXMABSurParam> countedParams_;      ///< For a node on the outline.
  /// The centres of the cells whose boxes held the point but whose triangles gave no surface point, or for a point of
  /// the face only its own place: starts for the final shot.
  std::vector<NOXMABSurParam> candidates_;
  SampledLayers layers_;
  bool isBesideCells_ = false;  ///< No cell's box held the point, and no triangle did.
};

SampledLayers SampledClassification::Run(int coverage) {
  if (point_.onLoop) NoteOwnPosition();
  for (int i = 0; i + 1 < grid_.CountU(); ++i) {
    for (int j = 0; j + 1 < grid_.CountV(); ++j) SearchCell(i, j);
  }
  // Where the outline bulges past every cell's box, no cell offers a start; the cell nearest to the point does, and
  // the middle of the samples after it: from the nearest cell the iteration may come back to a point of the face
  // itself, or miss the surface.
  isBesideCells_ = candidates_.empty() && layers_.located == 0;
  const NOXMABSurParam middle = grid_.ParamAt(0.5 * (grid_.CountU() - 1), 0.5 * (grid_.CountV() - 1));
  if (isBesideCells_) candidates_ = {middle, NearestCellCentre()};
  // Not only a node: a point of a stretch beside a silhouette also lies between the triangles and the outline.
  if (!candidates_.empty() && coverage == 1 && layers_.inFront == 0) ShootFinally();
  // A point apart from the face is shot from the last start alone.
  if (isBesideCells_ && !point_.onFace && coverage == 1 && layers_.inFront == 0 && !point_.undetermined) {
    candidates_ = {middle};
    ShootFinally();
  }
  return layers_;
}

/// The centre of the cell whose box in the view lies nearest to the point. The boxes are square to the view's axes: as
/// the paper turns, a box comes to hold a point beside its cell or ceases to, but the cell beside the point stays the
/// nearest, and the surface met along the point's line of sight is found from there.
NOXMABSurParam SampledClassification::NearestCellCentre() const {
  const NOXMABMath2DPoint point = Flat(point_.inView);
  NOXMABSurParam centre = grid_.ParamAt(0.5, 0.5);
  double nearestSquare = std::numeric_limits<double>::max();
  for (int i = 0; i + 1 < grid_.CountU(); ++i) {
    for (int j = 0; j + 1 < grid_.CountV(); ++j) {
      NOXMABMath2DPoint onBox = point;
      grid_.ViewBoxOf(i, j).ClampPoint(onBox);
      const double square = onBox.SquareDistanceTo(point);
      if (square >= nearestSquare) continue;
      nearestSquare = square;
      centre = grid_.ParamAt(i + 0.5, j + 0.5);
    }
  }
  return centre;
}

/// The point's own place on the outline starts the lists of places near which no further layer is counted.
void SampledClassification::NoteOwnPosition() {
  const NOXMABSurParam own = point_.node ? region_.ParamOfEdgePoint(*point_.node)
                                         : region_.ParamOnEdge(*point_.stretch, point_.stretch->Midpoint());
  countedCells_.push_back(grid_.CellOf(own));
  if (point_.node) countedParams_.push_back(own);
}

void SampledClassification::SearchCell(int i, int j) {
  const SurfaceSample corners[] = {{grid_.ParamAt(i, j), grid_.ViewAt(i, j)},
                                   {grid_.ParamAt(i + 1, j), grid_.ViewAt(i + 1, j)},
                                   {grid_.ParamAt(i + 1, j + 1), grid_.ViewAt(i + 1, j + 1)},
                                   {grid_.ParamAt(i, j + 1), grid_.ViewAt(i, j + 1)}};
  if (!grid_.ViewBoxOf(i, j).Contains(Flat(point_.inView))) return;

  const TriangleLocator::Answer first = locator_.Locate({corners[0], corners[1], corners[2]});
  const TriangleLocator::Answer second = locator_.Locate({corners[0], corners[2], corners[3]});
  layers_.located += int{first.found} + int{second.found};
  std::optional<Location> accepted = second.accepted ? second.accepted : first.accepted;
  if (accepted && IsOnOwnEdge()) SnapToOwnEdge(*accepted);
  // A point of the face is itself where its line of sight meets the face, and the triangles of the cells about it may
  // find nothing else, though a fold of the cell lies further ahead.
  if (!accepted || IsOwnPlace(*accepted)) candidates_.push_back(grid_.ParamAt(i + 0.5, j + 0.5));
  if (accepted) Weigh(i, j, *accepted);
}

bool SampledClassification::IsOwnPlace(const Location& location) const {
  return point_.onFace && std::abs(location.depth - point_.inView.z) <= kClearLead * tolerance_;
}

/// A hit within the border tolerance of the region's parameter box lies on a seam that cut the face, where the
/// region beside it may not hold the point in the view: it counts here, but for a point of the face itself, which its
/// own face meets at such a seam beside itself.
bool SampledClassification::HoldsHit(const NOXMABSurParam& uv) const {
  const Containment containment = region_.ClassifyPoint(uv);
  return containment == Containment::kInside || (!point_.onFace && containment == Containment::kOnBorder);
}

/// Within `kOnSurfaceLead` tolerances in depth a point lies on the surface, unless the surface is its own face's.
void SampledClassification::Weigh(int i, int j, const Location& location) {
  const double lead = location.depth - point_.inView.z;
  if (!point_.onFace && std::abs(lead) < kOnSurfaceLead * tolerance_) {
    point_.undetermined = true;
    return;
  }
  if (point_.inView.z + std::min(kLeastLead, kLeastLeadInTolerances * Tol()) > location.depth) return;
  if (!CrossesAsRegionFaces(location.uv) || !IsNewLayer(i, j, location)) return;
  // Also when shooting placed it: Newton's iteration may leave the cell, and the region, for another layer.
  if (HoldsHit(location.uv) && !IsTouch(location.uv)) ++layers_.inFront;
}

/// A region between silhouettes faces the eye one way throughout. Where a traced silhouette strays from the true
/// contour, the region takes in a sliver that faces the other way, which stands for the neighbour across the
/// silhouette and is not a layer of this one. And a point of the face that meets it edge-on is touched by its line of
/// sight, not crossed.
bool SampledClassification::CrossesAsRegionFaces(const NOXMABSurParam& uv) const {
  const double facing = region_.facing * Dot(region_.face->OrientedNormal(uv), TheView().DirectionAt(point_.point));
  return facing >= (point_.onFace ? kEdgeOnCosine : -kEdgeOnCosine);
}

/// A point of the outline meets its own face right beside itself, and a fold of it in more cells than one. A layer
/// well ahead of the point, as far as a node's layer must be, is not the face beside it, whatever its cell.
bool SampledClassification::IsNewLayer(int i, int j, const Location& location) {
  if (!point_.onLoop) return true;
  const bool isWellAhead = location.depth - point_.inView.z >= kWellAheadLead * tolerance_;
  if (!point_.node) {
    const auto isNear = [&](const std::pair<int, int>& cell) {
      return std::abs(cell.first - i) <= 1 && std::abs(cell.second - j) <= 1;
    };
    if (!isWellAhead && std::any_of(countedCells_.begin(), countedCells_.end(), isNear)) return false;
    if (countedCells_.size() < kMostExclusions) countedCells_.emplace_back(i, j);
    return true;
  }
  if (!isWellAhead) return false;
  const NOXMABMath2DVector near = kNearOwnParam * grid_.CellSize();
  const auto isNear = [&](const NOXMABSurParam& counted) {
    const NOXMABMath2DVector offset = location.uv.Difference(counted);
    return std::abs(offset.x) < near.x && std::abs(offset.y) < near.y;
  };
  if (std::any_of(countedParams_.begin(), countedParams_.end(), isNear)) return false;
  if (countedParams_.size() < kMostExclusions) countedParams_.push_back(location.uv);
  return true;
}

/// A point or node of the outline lies on the face, and so does a point of a silhouette of the face that bounds
/// another of its regions: the face beside it can reach in front of it over the true contour all the same.
bool SampledClassification::IsOnOwnEdge() const {
  if (point_.node) return point_.onLoop;
  return point_.stretch && (point_.onLoop || (point_.onFace && point_.onOwnSilhouette));
}

/// The point's place on the face, through a use of its stretch by a region of the face.
std::optional<NOXMABSurParam> SampledClassification::OwnParam() const {
  if (point_.node) return region_.ParamOfEdgePoint(*point_.node);
  const NOXMABCrvParam param(point_.globalParam, point_.stretch->startParam);
  if (point_.onLoop) return region_.ParamOnEdge(*point_.stretch, param);
  const NOXcCosedge* use = point_.stretch->Cosedges().Find(
      [&](const NOXcCosedge& cosedge) { return cosedge.Region() && cosedge.Region()->face == region_.face; });
  if (!use) return std::nullopt;
  return use->GetSurfaceParam(param);
}

/// Where the face grazes the view, its surface runs along the line of sight from a hit to the point's own edge, and
/// the hit is that edge: it is moved there, and the answer is true.
bool SampledClassification::SnapToOwnEdge(Location& location) const {
  const NOXMABHLRSurface& surface = region_.face->Surface();
  const NOXMABMathVector toEye = TheView().DirectionAt(point_.point);
  if (std::abs(Dot(region_.face->OrientedNormal(location.uv), toEye)) > kGrazingCosine) return false;

  const auto squareOffAxis = [&](const NOXMABSurParam& uv) {
    return Cross(surface.EvalPoint(uv) - point_.point, toEye).SquareNorm();
  };
  const std::optional<NOXMABSurParam> ownParam = OwnParam();
  if (!ownParam) return false;
  const NOXMABSurParam& own = *ownParam;
  // Where silhouettes meet, a node may lie a little off its face: its own place on the face then misses its line of
  // sight as a hit may.
  const double bound = 2 * std::max(squareOffAxis(location.uv), squareOffAxis(own));
  for (int k = 1; k <= kOwnEdgeSteps; ++k) {
    const double ratio = static_cast<double>(k) / kOwnEdgeSteps;
    const NOXMABSurParam between(ratio, ratio, location.uv, own);
    if (squareOffAxis(between) <= bound) continue;
    if (!point_.onOwnSilhouette || !IsInOwnWedge(between, own, std::sqrt(bound))) return false;
  }
  location = {own, point_.inView.z};
  return true;
}

/// A traced silhouette may lie a little off the true contour, where the face's tangent plane makes a small angle with
/// the line of sight. Then the face runs from the point over its own contour to a hit in front of it, staying between
/// the line of sight and the tangent plane at the point's own position, as a surface does on its tangent plane's side
/// near a contour. A surface point outside that wedge, give or take `margin` across the view, is another fold.
bool SampledClassification::IsInOwnWedge(const NOXMABSurParam& uv, const NOXMABSurParam& own, double margin) const {
  const NOXMABMathVector toEye = TheView().DirectionAt(point_.point);
  const NOXMABMathVector normal = region_.face->OrientedNormal(own);
  const double cosine = Dot(normal, toEye);
  const NOXMABMathVector across = normal - cosine * toEye;
  const double acrossNorm = across.Norm();
  if (acrossNorm < kMathEpsilon) return false;
  const NOXMABMathVector offset = region_.face->Surface().EvalPoint(uv) - point_.point;
  const double height = Dot(offset, across) / acrossNorm;
  const double tangentPlane = -Dot(offset, toEye) * cosine / acrossNorm;  // Its height at the same depth.
  return height >= std::min(0.0, tangentPlane) - margin && height <= std::max(0.0, tangentPlane) + margin;
}

/// The triangles can miss a layer where the surface bulges past them, or where a cell spans a fold and its triangles
/// give no surface point but the point's own. From the centre of such a cell, or for a point of the face from the
/// nearest miss, Newton's iteration may still find it.
void SampledClassification::ShootFinally() {
  const std::optional<NOXMABSurParam> uv = ShootFromStarts();
  if (!uv) return;
  const double lead = LeadOf(*uv);
  // Shot from the nearest miss, a point of the outline meets its own face beside itself as readily as in a cell.
  if (IsOnOwnEdge()) {
    Location hit{*uv, point_.inView.z + lead};
    if (SnapToOwnEdge(hit)) return;
  }
  if (std::abs(lead) >= kOnSurfaceLead * tolerance_) {
    layers_.inFront += CountFinalHit(*uv, lead);
  } else if (!point_.onFace) {
    point_.undetermined = true;
  }
}

/// A point apart from the face is shot at from the last cell that held it, or from the middle of the samples. A point
/// of the face is itself where its line of sight meets the face, and from a start beside it the iteration may come
/// back to it, or fail where the face folds between the two: the nearest miss, when it is near, each cell that held the
/// point, the last first, and the sample nearest to it in the view among those ahead of it are tried until one gives a
/// hit far enough ahead to count. Nothing when none does.
std::optional<NOXMABSurParam> SampledClassification::ShootFromStarts() const {
  if (!point_.onFace) return ShootAlongSight(region_, point_.point, candidates_.back());
  const auto shootsAhead = [&](const NOXMABSurParam& start, std::optional<NOXMABSurParam>& uv) {
    uv = ShootAlongSight(region_, point_.point, start);
    return uv && LeadOf(*uv) > kClearLead * tolerance_;
  };
  std::optional<NOXMABSurParam> uv;
  if (locator_.NearestMissDistance() < kNearMissForShooting && shootsAhead(locator_.NearestMiss(), uv)) return uv;
  for (auto start = candidates_.rbegin(); start != candidates_.rend(); ++start) {
    if (shootsAhead(*start, uv)) return uv;
  }
  if (const auto ahead = NearestSampleAhead(); ahead && shootsAhead(*ahead, uv)) return uv;
  return std::nullopt;
}

/// Where the line of sight runs close along the face from the point, every start near the point leads back to it; a
/// sample ahead of it lies beyond the fold.
std::optional<NOXMABSurParam> SampledClassification::NearestSampleAhead() const {
  double nearest = std::numeric_limits<double>::max();
  std::optional<NOXMABSurParam> found;
  for (int i = 0; i < grid_.CountU(); ++i) {
    for (int j = 0; j < grid_.CountV(); ++j) {
      const double miss = grid_.ViewAt(i, j).DistanceTo(Flat(point_.inView));
      if (miss >= nearest) continue;
      const NOXMABSurParam uv = grid_.ParamAt(i, j);
      if (LeadOf(uv) <= kClearLead * tolerance_) continue;
      nearest = miss;
      found = uv;
    }
  }
  return found;
}

/// How far the surface point lies ahead of the point, by the exact projection.
double SampledClassification::LeadOf(const NOXMABSurParam& uv) const {
  return TheView().ProjectExactly(region_.face->Surface().EvalPoint(uv)).z - point_.inView.z;
}

/// A point of the face must lie well behind the hit, and further still where its own silhouette's cusps are near.
int SampledClassification::CountFinalHit(const NOXMABSurParam& uv, double lead) const {
  if (lead <= kClearLead * tolerance_) return 0;
  if (!point_.onLoop && !point_.onFace) return HoldsHit(uv) ? 1 : 0;

  if (IsTouch(uv)) return 0;
  double limit = kWellAheadLead * tolerance_;
  if (point_.onOwnSilhouette || EndsTangentSilhouette()) {
    limit *= point_.node && point_.node->IsCusp() ? kNearOwnCuspFactor : kOnOwnSilhouetteFactor;
  }
  const NOXMABMathVector toEye = TheView().DirectionAt(point_.point);
  const bool isEdgeOn = std::abs(Dot(region_.face->OrientedNormal(uv), toEye)) < kEdgeOnCosine;
  if (lead < kEdgeOnFactor * limit && isEdgeOn) return 0;
  return lead > limit && HoldsHit(uv) ? 1 : 0;
}

/// Where a node of the face lies on it, through a stretch at the node that bounds the face.
std::optional<NOXMABSurParam> SampledClassification::NodeParamOnFace() const {
  for (const NOXcSedgeToNode& link : point_.node->Links()) {
    if (const NOXcCosedge* use = link.stretch->FindCosedgeOnFace(*region_.face)) {
      return use->GetSurfaceParam(link.stretch->ParamAt(*point_.node));
    }
  }
  return std::nullopt;
}

/// The line of sight from a node of the face may leave it along the face's tangent plane, as where a tangent
/// neighbour's silhouette ends on the edge between them. It then stays near the surface for a while, and as the node
/// lies a little off the surface, may meet it there: a hit that the surface reaches from the node's own place without
/// leaving the line of sight by more than `Tol10` beyond the node's own distance from it is a touch, not a layer. That
/// distance is the gap between the node's edge and the face, which a blend fitted by another modeller leaves; it is
/// taken up to `kLargestGapShare` of the model's size.
bool SampledClassification::IsTouch(const NOXMABSurParam& uv) const {
  if (!point_.node || !point_.onFace) return false;
  const std::optional<NOXMABSurParam> own = NodeParamOnFace();
  if (!own) return false;
  const NOXMABHLRSurface& surface = region_.face->Surface();
  const NOXMABMathVector toEye = TheView().DirectionAt(point_.point);
  const auto offSight = [&](const NOXMABSurParam& at) {
    return Cross(surface.EvalPoint(at) - point_.point, toEye).Norm();
  };
  const double reach = Tol10() + std::min(offSight(*own), kLargestGapShare * motorState.modelSize);
  for (int k = 0; k <= kTouchSteps; ++k) {
    const double ratio = static_cast<double>(k) / kTouchSteps;
    if (offSight(NOXMABSurParam(ratio, ratio, uv, *own)) > reach) return false;
  }
  return true;
}

/// A node of the face that ends a silhouette of another face, where this face is edge-on too, lies on this face's own
/// contour: the two faces are tangent along the edge between them there.
bool SampledClassification::EndsTangentSilhouette() const {
  if (!point_.node || !point_.onFace) return false;
  const bool endsOtherSilhouette = point_.node->Links().Any([&](const NOXcSedgeToNode& link) {
    const NOXcHface* face = link.stretch->owner->silhouetteFace;
    return face && face != region_.face;
  });
  if (!endsOtherSilhouette) return false;
  const std::optional<NOXMABSurParam> own = NodeParamOnFace();
  const NOXMABMathVector toEye = TheView().DirectionAt(point_.point);
  return own && std::abs(Dot(region_.face->OrientedNormal(*own), toEye)) < kTangentCosine;
}

}  // namespace

SampledLayers Classify(const SampleGrid& grid, ViewRecord& point, int coverage, double tolerance) {
  if (grid.IsEmpty()) return {};
  return SampledClassification(grid, point, tolerance).Run(coverage);
}
