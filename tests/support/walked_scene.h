#pragma once

#include <optional>
#include <string>

#include "PublicInterfaces/tavik_utils.h"
#include "binding/adaptors/entity_builder.h"
#include "hlr/framework/scene/entity_container.h"
#include "host/math/transf.h"
#include "math/geometry/transforms/transformation.h"
#include "tests/support/gallery.h"

/// A kernel placement as the engine's.
inline NOXMABHLRTransformation ToEnginePlacement(const NOXtransf& placement) {
  const NOXvector rows[] = {NOXvector(1, 0, 0) * placement, NOXvector(0, 1, 0) * placement,
                            NOXvector(0, 0, 1) * placement, placement.translation()};
  double coefficients[12];
  for (int i = 0; i < 12; ++i) coefficients[i] = rows[i / 3][i % 3];
  return NOXMABHLRTransformation(NOXMABMathTransformation(coefficients, 12));
}

/// Kernel bodies, pre-processed and walked: what the motor gets from the computer.
class WalkedScene {
 public:
  WalkedScene() = default;

  /// Every occurrence of a gallery model's bodies, and then all of them moved by `placement`.
  explicit WalkedScene(const std::string& modelName, const std::optional<NOXtransf>& placement = std::nullopt) {
    for (const ModelBody& body : LoadModel(modelName).bodies) {
      if (body.placements.empty()) Add(body.body, placement);
      for (const NOXtransf& own : body.placements) Add(body.body, own * placement.value_or(NOXtransf()));
    }
  }

  /// Adds a body or a single face. Body ids count from 1.
  NOXMABHLREntity& Add(ENTITY* body, const std::optional<NOXtransf>& placement = std::nullopt) {
    check_outcome(Tavik_Utils::PreProcessBody(body));
    const NOXMABHLRTransformation transformation = ToEnginePlacement(placement.value_or(NOXtransf()));
    NOXMABHLREntity& entity = *MABHLRBuilderEntityTOLM().CreateEntity(body, entities_.GetCount() + 1, entities_,
                                                                      placement ? &transformation : nullptr);
    entity.BuildAssociationTable();
    return entity;
  }

  NOXMABHLRContainerEntity& Entities() { return entities_; }
  NOXMABHLREntity& Entity(int index = 0) const { return *entities_.GetAt(index); }

 private:
  NOXMABHLRContainerEntity entities_;
};
