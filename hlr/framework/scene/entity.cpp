/*
 * Keeps one body's faces and edges together with its placement, identity index and temporaries,
 * and ties its lifetime to the container it registers with. The index covers what has been added
 * by the time it is built, so faces and edges must come first. A reset replaces the temporaries
 * but leaves topology, placement and index as they are.
 */
#include "hlr/framework/scene/entity.h"

#include <ostream>

#include "hlr/framework/core/association_table.h"
#include "hlr/framework/scene/entity_container.h"
#include "hlr/framework/temporary/temporary_factory.h"

NOXMABHLREntity::NOXMABHLREntity(NOXMABHLRTag tag, int bodyId, NOXMABHLRContainerEntity* container,
                                 const NOXMABHLRTransformation* transformation)
    : NOXMABHLRObject(tag, nullptr),
      bodyId_(bodyId),
      temporaries_(std::make_unique<NOXMABHLRTemporaryContainer>(bodyId)) {
  if (transformation != nullptr) transformation_ = *transformation;
  // Last, since only from here on does a failure run the destructor that undoes it.
  RegisterWith(container);
}

NOXMABHLREntity::~NOXMABHLREntity() {
  if (GetContainer() != nullptr) static_cast<NOXMABHLRContainerEntity*>(GetContainer())->Unregister(*this);
}

void NOXMABHLREntity::Dump(std::ostream& out, int) const {
  out << "Entity comportant " << GetFaces().GetCount() << " faces et " << GetEdges().GetCount() << " edges \n";
  for (int faceNumber = 0; const NOXMABHLRFace& face : GetFaces()) {
    out << "  Face no " << faceNumber++ << " contient " << face.GetLoopCount() << " loops.\n";
    for (int loopNumber = 0; const NOXMABHLRLoop& loop : face.GetLoops()) {
      out << "    loop no " << loopNumber++ << " contient " << loop.GetCoedges().GetCount() << " coedges.\n";
    }
  }
}

NOXMABHLRTransformation::Coefficients NOXMABHLREntity::GetPlacement() const {
  // An unplaced entity answers with the coefficients of a default-made transformation, so callers
  // need no null check.
  return transformation_.value_or(NOXMABHLRTransformation()).GetCoefficients();
}

void NOXMABHLREntity::AddFace(NOXMABHLRFace& face) {
  faces_.Add(face);
  face.SetEntity(this);
}

void NOXMABHLREntity::BuildAssociationTable() {
  constexpr std::uint32_t kInitialBuckets = 97;
  if (byIdentity_) return;
  // Filled aside and moved in last: if an insertion throws, `byIdentity_` stays null and a later
  // call starts afresh.
  auto table = std::make_unique<NOXMABHLRAssocTable>(kInitialBuckets, NOXMABHLRAssocTable::Keys::kAddresses);
  // Walks through base references, so the stored address is that of the type `FindByIdentity`
  // reads back.
  for (NOXMABHLRTopology& face : GetFaces()) table->Insert(face.GetIdentity(), &face);
  for (NOXMABHLRTopology& edge : GetEdges()) table->Insert(edge.GetIdentity(), &edge);
  byIdentity_ = std::move(table);
}

NOXMABHLRTopology* NOXMABHLREntity::FindByIdentity(int identity) const {
  return byIdentity_ ? byIdentity_->FindPointer<NOXMABHLRTopology>(identity) : nullptr;
}

NOXMABHLRTemporaryFactory& NOXMABHLREntity::GetTemporaryFactory() const { return temporaries_->GetFactory(); }

void NOXMABHLREntity::ResetTemporaries() {
  // Destroys the previous container; fetch the temporary factory again after this.
  temporaries_ = std::make_unique<NOXMABHLRTemporaryContainer>(bodyId_);
  for (NOXMABHLREdge& edge : edges_) {
    edge.SetOwner(nullptr);
    // A vertex shared by several edges is cleared more than once, which does no harm.
    for (NOXMABHLRVertex* vertex : {edge.GetStartVertex(), edge.GetEndVertex()}) {
      if (vertex != nullptr) vertex->SetOwner(nullptr);
    }
  }
}
