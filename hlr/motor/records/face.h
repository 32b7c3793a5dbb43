#pragma once

#include <cstdint>

#include "hlr/framework/geometry/surface.h"
#include "hlr/framework/topology/face.h"
#include "hlr/motor/records/edge.h"
#include "hlr/motor/records/region.h"

/// Which parameter is constant along a pole, and on which side of it the face lies.
enum class PoleSide : std::uint8_t { kNone, kFaceAtLargerU, kFaceAtSmallerU, kFaceAtLargerV, kFaceAtSmallerV };

/// A side of a surface's domain that is a single point in space.
struct NOXMABHLRPole : ModelRecord<NOXMABHLRPole> {
  /// The pole runs from `a` to `b` in the parameter plane; `inside` lies on the face, away from it.
  NOXMABHLRPole(const NOXMABHLRSurface* surface, const NOXMABSurParam& a, const NOXMABSurParam& b,
                const NOXMABSurParam& inside);

  /// Moves a parameter that is nearer to the pole than the limit halfway to the limit.
  void PullParam(NOXMABSurParam& uv) const;

  double value = 0;  ///< The constant parameter.
  double limit = 0;  ///< A little towards the face, where the normal has turned measurably.
  PoleSide kind = PoleSide::kNone;
  NOXMABHLRPole* next = nullptr;
};

/// A face of the scene, or one strip of it. Its silhouettes cut it into regions.
struct NOXcHface : ModelRecord<NOXcHface> {
  /// Joins the current model with one region, which has no loop yet.
  NOXcHface(NOXMABHLRFace& face, NOXcEntity& entity);

  /// Empty for a face whose silhouettes could not be spliced into its loops.
  Chain<NOXcSface> Regions() const { return Chain(firstRegion); }
  Chain<NOXcSilHedge> Silhouettes() const { return Chain(firstSilhouette); }

  /// Raises the internal error when the face has no surface.
  const NOXMABHLRSurface& Surface() const;
  bool HasSurface() const { return face->GetSurface() != nullptr; }
  SurfaceSpecType SpecType() const { return HasSurface() ? Surface().GetSpecType() : SurfaceSpecType::kGeneral; }
  bool IsLinearInU() const;
  bool IsLinearInV() const;

  /// The union of the regions' parameter boxes; empty without a region.
  NOXMABSurLimits GetBox() const;

  /// Whether the face is a long row of patches, or borders a drawable edge.
  bool IsStripGrid() const;
  bool SameParam(const NOXMABSurParam& a, const NOXMABSurParam& b) const;

  /// 1 when the surface's normal points out of the material, else -1.
  int NormalSign() const;
  /// The unit normal that points out of the material; zero at the apex of a cone.
  NOXMABMathVector OrientedNormal(const NOXMABSurParam& uv) const;
  /// The oriented normal dotted with the direction to the eye. The silhouette is where this is zero.
  double SilhouetteFunction(const NOXMABSurParam& uv) const;

  /// A tangent vector as a unit direction of the parameter plane; zero when it has none.
  NOXMABMath2DVector ParamDirection(const NOXMABSurParam& uv, const NOXMABMathVector& tangent) const;

  /// Whether the face covers no area in the view.
  bool IsEdgeOn() const;

  void ComputeOrientation();

  /// A loop jumps in the parameter plane from `gapStart` to `gapEnd`, and goes on to `farEnd`.
  void SetPoleSide(const NOXMABSurParam& gapStart, const NOXMABSurParam& gapEnd, const NOXMABSurParam& farEnd);
  void DetectPole(const NOXMABSurParam& gapStart, const NOXMABSurParam& gapEnd, const NOXMABSurParam& farEnd);

  NOXMABHLRFace* face;
  NOXcEntity* entity;
  NOXcHface* next = nullptr;
  NOXcSilHedge* firstSilhouette = nullptr;
  NOXcSface* firstRegion = nullptr;
  AppendList<NOXMABHLRPole> poles;
  float uTolerance;  ///< `Tol` as a step of u.
  float vTolerance;
  std::uint16_t poleCount = 0;
  PoleSide poleSide = PoleSide::kNone;
  std::int8_t orientation = 0;  ///< -1 when a quadric's own normal points to its centre or axis, else 1.
  bool hasBreakPoints = false;
  bool boundsSolid = false;
  bool isStrip = false;  ///< Cut or made by `NOXcHedge::CutFaceBand`.
};

inline bool NOXcSedge::IsStripSilhouette() const { return IsSilhouette() && owner->silhouetteFace->isStrip; }
