#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "hlr/framework/core/object.h"
#include "hlr/framework/geometry/body_transformation.h"
#include "hlr/framework/topology/edge.h"
#include "hlr/framework/topology/face.h"

class NOXMABHLRAssocTable;
class NOXMABHLRContainerEntity;
class NOXMABHLRTemporaryContainer;

/// One occurrence of a body as the motor sees it: its faces, its edges, its placement and its temporaries.
class NOXMABHLREntity : public NOXMABHLRObject {
 public:
  /// Copies `transformation`, which may be null. `container`, unless null, becomes the owner of the entity, which must
  /// then be made with `new`; when a derived constructor fails, the entity leaves the container again.
  NOXMABHLREntity(NOXMABHLRTag tag, int bodyId, NOXMABHLRContainerEntity* container,
                  const NOXMABHLRTransformation* transformation);
  ~NOXMABHLREntity() override;

  void Dump(std::ostream& out, int level) const override;

  /// The number that the computer gave the body.
  int GetBodyId() const { return bodyId_; }
  /// Opaque to the engine.
  virtual void* GetKernelBody() const { return nullptr; }
  /// What the kernel knows the body by; unless overridden, its address.
  virtual std::intptr_t GetIdentifier() const { return reinterpret_cast<std::intptr_t>(GetKernelBody()); }

  /// Null for a body that is not placed.
  const NOXMABHLRTransformation* GetTransformation() const { return transformation_ ? &*transformation_ : nullptr; }
  NOXMABHLRTransformation::Coefficients GetPlacement() const;
  bool IsMirrored() const { return transformation_ && transformation_->GetOrientationSign() < 0; }

  void AddFace(NOXMABHLRFace& face);
  void AddEdge(NOXMABHLREdge& edge) { edges_.Add(edge); }
  virtual const NOXMABHLRRing<NOXMABHLRFace>& GetFaces() const { return faces_; }
  virtual const NOXMABHLRRing<NOXMABHLREdge>& GetEdges() const { return edges_; }

  /// Indexes the faces and edges that there are now by their identities. Later calls do nothing.
  virtual void BuildAssociationTable();
  /// A face or an edge; null when there is none, or before the table is built.
  virtual NOXMABHLRTopology* FindByIdentity(int identity) const;

  /// Empty when it is not known.
  virtual NOXMABMathBox GetBox() const { return {}; }
  /// The distance below which two points of the body are the same.
  virtual double GetResolution() const { return 1e-3; }
  /// Whether the faces enclose a volume.
  virtual bool IsClosed() const { return false; }
  /// Whether an edge whose curve has a circle spec may be treated as that circle.
  virtual bool HasExactCircles() const { return true; }
  /// Writes the body to a file of that name, for debugging, if the entity knows how.
  virtual void SaveAs(const char*) const {}

  NOXMABHLRTemporaryFactory& GetTemporaryFactory() const;
  /// Frees the temporaries of the last run, and makes edges and vertices forget the motor's records.
  virtual void ResetTemporaries();

 private:
  std::optional<NOXMABHLRTransformation> transformation_;
  int bodyId_;
  NOXMABHLRRing<NOXMABHLRFace> faces_;
  NOXMABHLRRing<NOXMABHLREdge> edges_;
  std::unique_ptr<NOXMABHLRAssocTable> byIdentity_;
  std::unique_ptr<NOXMABHLRTemporaryContainer> temporaries_;
};

/// An entity without a kernel body.
class NOXMABHLREntityEmpty : public NOXMABHLREntity {
 public:
  NOXMABHLREntityEmpty(int bodyId, NOXMABHLRContainerEntity* container, const NOXMABHLRTransformation* transformation)
      : NOXMABHLREntity(-1, bodyId, container, transformation) {}
};
