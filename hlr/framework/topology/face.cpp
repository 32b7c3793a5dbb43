/*
 * Sets a face's surface and signs, and asks its entity for temporaries and mirroring.
 */
#include "hlr/framework/topology/face.h"

#include "hlr/framework/scene/entity.h"

NOXMABHLRTemporaryFactory* NOXMABHLRFace::GetTemporaryFactory() const {
  return entity_ != nullptr ? &entity_->GetTemporaryFactory() : nullptr;
}

void NOXMABHLRFaceExact::Init(const NOXMABHLRSurface* surface, int sense, int orientationField) {
  surface_ = surface;
  storedSense_ = sense;
  workSense_ = sense;
  orientationField_ = orientationField;
}

// Mirroring turns a stored 1 into -1; without an entity the stored sense stands.
int NOXMABHLRFaceExact::GetSense() const {
  return GetEntity() != nullptr && GetEntity()->IsMirrored() ? -storedSense_ : storedSense_;
}
