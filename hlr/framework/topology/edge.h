#pragma once

#include <cstdint>
#include <optional>

#include "hlr/framework/core/ring.h"
#include "hlr/framework/topology/vertex.h"
#include "math/geometry/parameters/curve_param.h"

class NOXMABHLRCurve;
class NOXMABHLRFace;
class NOXMABSurParam;
struct NOXMABHLRRingNode;

/// Whether the faces on the two sides of an edge are tangent.
enum class Smoothness : std::uint8_t { kSmooth = 0, kSharp = 1, kUndecided = 2 };

/// An edge's kind says whether it coils like a thread, so that the motor should cut the faces beside it into bands.
/// Kinds above `kCoiledEdge` ask for finer cuts.
inline constexpr int kPlainEdge = -1;
inline constexpr int kUnclassifiedEdge = 0;
inline constexpr int kCoiledEdge = 1;

/// How a face bends at right angles to one of its edges.
struct CrossCurvature {
  double curvature;         ///< Positive when the face bends towards `normal`.
  NOXMABMathVector normal;  ///< The face's oriented normal.
};

class NOXMABHLREdge : public NOXMABHLRTopology, public NOXMABHLRRingLink<NOXMABHLREdge> {
 public:
  /// `entityId` is the number that the computer gave the body. Joins the edges of its vertices, which may be null.
  NOXMABHLREdge(NOXMABHLRTag tag, int entityId, NOXMABHLRContainer* container, NOXMABHLRVertex* start,
                NOXMABHLRVertex* end, NOXMABHLRCurve* curve);

  int GetDimension() const final { return 1; }
  int GetEntityId() const { return entityId_; }
  NOXMABHLRVertex* GetStartVertex() const { return start_; }
  NOXMABHLRVertex* GetEndVertex() const { return end_; }
  NOXMABHLRCurve* GetCurve() const { return curve_; }
  virtual NOXMABCrvParam GetStartParam() const = 0;
  virtual NOXMABCrvParam GetEndParam() const = 0;
  /// Opaque to the engine; null for a temporary.
  virtual void* GetKernelEdge() const = 0;

  /// `memory` is used from the third face on.
  void AddFace(NOXMABHLRFace* face, NOXMABHLRMemoryManager& memory);
  int GetFaceCount() const { return faceCount_; }
  /// In the order of addition; null when there is no such face.
  virtual NOXMABHLRFace* GetFace(int index) const;
  /// Where `t` lies in the parameter plane of `face`. False, with `uv` untouched, when that is not known.
  virtual bool EvalOnFace(const NOXMABCrvParam& t, const NOXMABHLRFace& face, NOXMABSurParam& uv) const = 0;

  /// An edge whose smoothness cannot be decided is neither.
  virtual bool IsSharp() { return false; }
  virtual bool IsSmooth() { return false; }
  virtual void SetSmoothness(Smoothness) {}
  /// Called when the smoothness is wanted but undecided; it may leave it so.
  virtual void ComputeSmoothness() {}

  /// Nothing when the edge does not bound `face`, or the surface is singular there.
  virtual std::optional<CrossCurvature> EvalCrossCurvature(const NOXMABCrvParam&, const NOXMABHLRFace&) const {
    return std::nullopt;
  }
  /// How much the curvature jumps across the middle of the edge: 0 for not at all, 1 for a crease or when it is not
  /// known. Curvatures below the argument count as flat.
  virtual double GetCurvatureContrast(double) { return 0; }

  virtual int GetKind() const { return kUnclassifiedEdge; }
  virtual void SetKind(int) {}

  /// The motor's record of this edge in the current run; null until the motor sets it.
  virtual void* GetOwner() const { return nullptr; }
  virtual void SetOwner(void*) {}

  /// The link in the ring of edges around `vertex`: null, or no effect, when that is no end of this edge.
  NOXMABHLREdge* NextEdgeAround(const NOXMABHLRVertex& vertex) const;
  void SetNextEdgeAround(const NOXMABHLRVertex& vertex, NOXMABHLREdge* next);

 protected:
  int faceCount_ = 0;

 private:
  struct FaceNode : NOXMABHLRRingLink<FaceNode> {
    explicit FaceNode(NOXMABHLRFace* face) : face(face) {}
    NOXMABHLRFace* face;
  };
  static constexpr int kInlineFaceCount = 2;

  int entityId_;
  NOXMABHLRVertex* start_;
  NOXMABHLRVertex* end_;
  NOXMABHLREdge* nextAtStart_ = this;
  NOXMABHLREdge* nextAtEnd_ = this;
  NOXMABHLRCurve* curve_;
  NOXMABHLRFace* firstFaces_[kInlineFaceCount] = {};
  NOXMABHLRRing<FaceNode> furtherFaces_;
};

/// An edge on exact geometry. It is sharp until it is told otherwise.
class NOXMABHLREdgeExact : public NOXMABHLREdge {
 public:
  using NOXMABHLREdge::NOXMABHLREdge;

  int GetIdentity() const override { return 0; }

  bool IsSharp() final { return DecideSmoothness() == Smoothness::kSharp; }
  bool IsSmooth() final { return DecideSmoothness() == Smoothness::kSmooth; }
  void SetSmoothness(Smoothness smoothness) final { smoothness_ = smoothness; }
  /// As it stands: decides nothing.
  Smoothness GetSmoothness() const { return smoothness_; }

  std::optional<CrossCurvature> EvalCrossCurvature(const NOXMABCrvParam& t, const NOXMABHLRFace& face) const override;
  /// Once measured, the contrast is kept, whatever `flatCurvature` is later.
  double GetCurvatureContrast(double flatCurvature) override;

  /// A kind has three bits: -4 to 3.
  int GetKind() const final { return kind_; }
  void SetKind(int kind) final { kind_ = kind; }

  void* GetOwner() const final { return owner_; }
  void SetOwner(void* owner) final { owner_ = owner; }

  /// The first coedge of this edge in the loops of `face`, or null.
  const NOXMABHLRRingNode* FindUseInFace(const NOXMABHLRFace& face) const;

 private:
  Smoothness DecideSmoothness() {
    if (smoothness_ == Smoothness::kUndecided) ComputeSmoothness();
    return smoothness_;
  }

  void* owner_ = nullptr;
  std::optional<float> contrast_;
  Smoothness smoothness_ = Smoothness::kSharp;
  signed int kind_ : 3 = kUnclassifiedEdge;
};
