/*
 * Wraps a scene entity for the current model; `previous` takes the list's last entity before this
 * one is appended.
 */
#include "hlr/framework/scene/entity.h"

#include "hlr/motor/model/model.h"

NOXcEntity::NOXcEntity(NOXMABHLREntity& entity)
    : entity(&entity),
      previous(TheModel().entities.last),
      closed(entity.IsClosed()),
      mirrored(entity.GetTransformation() && entity.GetTransformation()->GetOrientationSign() < 0) {
  TheModel().entities.Append(*this);
}
