/*
 * Implements the box of global (u, v): its construction, corners, set operations, comparisons and
 * image under a map. Bounds are kept as global values, and `reference_` comes in when corners are
 * turned into parameters with patches. While `empty_` is set the stored bounds mean nothing, so
 * the methods test the flag before they rely on them.
 */
#include "math/geometry/parameters/surface_limits.h"

#include <algorithm>
#include <utility>

#include "math/geometry/boxes/box_2d.h"

namespace {

bool IsSameBound(double a, double b) { return std::abs(a - b) <= kMathTolerance; }

}  // namespace

NOXMABSurLimits::NOXMABSurLimits(const NOXMABMath2DPoint& a, const NOXMABMath2DPoint& b, const Reference* reference,
                                 bool sort) {
  Set(a.x, a.y, b.x, b.y, reference);
  // Each coordinate is sorted on its own: (3, 1) and (1, 2) give u in [1, 3] and v in [1, 2].
  // Without `sort`, reversed bounds are stored as given.
  if (sort && umin_ > umax_) std::swap(umin_, umax_);
  if (sort && vmin_ > vmax_) std::swap(vmin_, vmax_);
}

void NOXMABSurLimits::SetLow(const NOXMABSurParam& p) {
  const auto [u, v] = p.GetParams();
  // An empty box collapses to the point, since its old high corner means nothing. Nothing is
  // reordered, so the caller must keep the low corner below the high one.
  Set(u, v, empty_ ? u : umax_, empty_ ? v : vmax_, p.GetReference());
}

void NOXMABSurLimits::SetHigh(const NOXMABSurParam& p) {
  const auto [u, v] = p.GetParams();
  Set(empty_ ? u : umin_, empty_ ? v : vmin_, u, v, p.GetReference());
}

void NOXMABSurLimits::GetLowAndHigh(NOXMABSurParam& low, NOXMABSurParam& high) const {
  Require(!empty_ && reference_ != nullptr);
  NOXMABLocalParam lowU, highU, lowV, highV;
  reference_->SetGlobalUPair(umin_, lowU, umax_, highU);
  reference_->SetGlobalVPair(vmin_, lowV, vmax_, highV);
  low.Set(lowU, lowV, reference_);
  high.Set(highU, highV, reference_);
}

// Converts both corners and drops one, so a bound between two patches gets the same patch as in
// `GetLowAndHigh`. `GetLowParam` may choose another.
NOXMABSurParam NOXMABSurLimits::GetLow() const {
  NOXMABSurParam low, high;
  GetLowAndHigh(low, high);
  return low;
}

NOXMABSurParam NOXMABSurLimits::GetHigh() const {
  NOXMABSurParam low, high;
  GetLowAndHigh(low, high);
  return high;
}

void NOXMABSurLimits::GetLocalCorners(double& lowU, double& lowV, double& highU, double& highV, int& lowPatchU,
                                      int& lowPatchV, int& highPatchU, int& highPatchV) const {
  NOXMABSurParam low, high;
  GetLowAndHigh(low, high);
  low.GetLocalUV(lowU, lowV);
  high.GetLocalUV(highU, highV);
  lowPatchU = low.GetPatchU();
  lowPatchV = low.GetPatchV();
  highPatchU = high.GetPatchU();
  highPatchV = high.GetPatchV();
}

void NOXMABSurLimits::Union(const NOXMABSurLimits& other) {
  if (other.empty_) {
    // Only the reference changes; the bounds and the empty flag stay.
    reference_ = other.reference_;
  } else {
    Union(*this, other);
  }
}

void NOXMABSurLimits::Union(const NOXMABSurLimits& a, const NOXMABSurLimits& b) {
  if (a.empty_ || b.empty_) {
    *this = a.empty_ ? b : a;
  } else {
    // This `Set` takes no reference, so the present one is kept. The arguments are computed before
    // any bound is written, so `a` or `b` may be this box.
    Set(std::min(a.umin_, b.umin_), std::min(a.vmin_, b.vmin_), std::max(a.umax_, b.umax_), std::max(a.vmax_, b.vmax_));
  }
}

void NOXMABSurLimits::Intersection(const NOXMABSurLimits& a, const NOXMABSurLimits& b) {
  // Tested first, because `a` or `b` may be this box and `Set` overwrites it. Boxes that only
  // touch do intersect: [0, 1] and [1, 2] leave [1, 1].
  const bool intersect = a.Intersects(b);
  Set(std::max(a.umin_, b.umin_), std::max(a.vmin_, b.vmin_), std::min(a.umax_, b.umax_), std::min(a.vmax_, b.vmax_),
      a.reference_);
  // Must follow `Set`, which clears the flag. For u ranges [0, 1] and [2, 3] the stored bounds are
  // the reversed 2 and 1, which the flag marks as meaningless.
  empty_ = !intersect;
}

bool NOXMABSurLimits::IsSameU(const NOXMABSurLimits& other) const {
  if (empty_ || other.empty_) return empty_ == other.empty_;
  return IsSameBound(umin_, other.umin_) && IsSameBound(umax_, other.umax_);
}

bool NOXMABSurLimits::IsSameV(const NOXMABSurLimits& other) const {
  if (empty_ || other.empty_) return empty_ == other.empty_;
  return IsSameBound(vmin_, other.vmin_) && IsSameBound(vmax_, other.vmax_);
}

bool NOXMABSurLimits::operator==(const NOXMABSurLimits& other) const {
  if (empty_ || other.empty_) return empty_ == other.empty_;
  return umin_ == other.umin_ && umax_ == other.umax_ && vmin_ == other.vmin_ && vmax_ == other.vmax_;
}

NOXMABMath2DBox NOXMABSurLimits::GetBox2D() const {
  // The box takes both u bounds first, unlike `Set`, which takes the low corner first.
  return empty_ ? NOXMABMath2DBox() : NOXMABMath2DBox(umin_, umax_, vmin_, vmax_);
}

NOXMABSurLimits NOXMABSurLimits::Transform(const NOXMABMath2DTransformation& map) const {
  Require(!empty_);
  NOXMABSurLimits image;
  // All four corners are needed, since a rotation changes which are extreme: a quarter turn (u, v)
  // to (-v, u) takes [0, 2] x [0, 1] to [-1, 0] x [0, 2]. The first `Extend` finds `image` empty
  // and gives it the reference.
  for (const double u : {umin_, umax_}) {
    for (const double v : {vmin_, vmax_}) image.Extend(NOXMABSurParam(u, v, reference_).Transform(map));
  }
  return image;
}
