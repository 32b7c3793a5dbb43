#pragma once

#include <memory>
#include <vector>

#include "host/math/transf.h"
#include "host/services/outcome.h"

class ENTITY;
class asm_model;

/// The errors of the assembly queries.
extern message_module noxtolm_asm_errmod;
enum class AsmError {
  kCyclicModel = 0,  ///< A model that holds itself, through any depth of references.
  kLostEntity,       ///< A handle whose entity is lost.
  kModelClosed,      ///< `asm_model::end` without `begin`.
};
int asm_error_number(AsmError error);

/// One of the entities that a model holds. The model owns the handle, not the entity.
class entity_handle {
 public:
  entity_handle(asm_model* model, ENTITY* entity) : model_(model), entity_(entity) {}
  asm_model* model() const { return model_; }
  ENTITY* entity_ptr() const { return entity_; }

 private:
  asm_model* model_;
  ENTITY* entity_;
};
using entity_handle_list = std::vector<entity_handle*>;

/// The use of a model inside another one, at a placement in the other's frame.
struct model_reference {
  asm_model* model = nullptr;
  NOXtransf placement;
};

/// One place of a model in an assembly: the path of references from the root model. The root model owns its
/// components, and answers the same handle for the same path for as long as it lives.
class component_handle {
 public:
  component_handle(asm_model* root, std::vector<const model_reference*> path) : root_(root), path_(std::move(path)) {}
  asm_model* root() const { return root_; }
  /// From the root down; empty for the root model itself.
  const std::vector<const model_reference*>& path() const { return path_; }
  /// The model at the end of the path.
  asm_model* model() const;
  /// Takes the model's frame into the root's: the placements of the path, the innermost first.
  NOXtransf transform() const;

 private:
  asm_model* root_;
  std::vector<const model_reference*> path_;
};
using component_handle_list = std::vector<component_handle*>;

/// Which components a query answers.
class asm_get_options {
 public:
  enum Request {
    kRootOnly = 0,  ///< The root model itself.
    kChildren = 1,  ///< The models that the root refers to directly.
    kAll = 2,       ///< The root and every component below it, depth first, each before those below it.
  };
  explicit asm_get_options(int request = kAll) : request_(request) {}
  int get_request() const { return request_; }

 private:
  int request_;
};

/// A model of an assembly: entities of its own, and references to other models, which may be shared. It owns its
/// handles and references, not the entities nor the models that it refers to; those must outlive it.
class asm_model {
 public:
  asm_model() = default;
  asm_model(const asm_model&) = delete;
  asm_model& operator=(const asm_model&) = delete;
  ~asm_model();

  entity_handle* add_entity(ENTITY* entity);
  const model_reference* add_reference(asm_model* model, const NOXtransf& placement);

  const std::vector<std::unique_ptr<entity_handle>>& entities() const { return entities_; }
  const std::vector<std::unique_ptr<model_reference>>& references() const { return references_; }

  /// Bracket work on the model. Brackets nest; `end` without `begin` raises `kModelClosed`. `end` passes `result`
  /// on and records the event of the work.
  void begin();
  void end(const outcome& result, int eventType);
  int open_count() const { return openCount_; }
  int last_event() const { return lastEvent_; }

  /// The handle of a path from this model, made on first request.
  component_handle* component(const std::vector<const model_reference*>& path);

 private:
  std::vector<std::unique_ptr<entity_handle>> entities_;
  std::vector<std::unique_ptr<model_reference>> references_;
  std::vector<std::unique_ptr<component_handle>> components_;
  int openCount_ = 0;
  int lastEvent_ = 0;
};

/// The components of `model` that the options ask for, appended in their order. Fails with `kCyclicModel`.
outcome asmi_model_get_components(asm_model* model, component_handle_list& components, const asm_get_options* options);
/// The entities that the component's model holds itself, not those of the models that it refers to.
outcome asmi_component_get_entities(component_handle* component, entity_handle_list& entities);
/// The model at the end of the component's path.
outcome asmi_component_get_unmodified_model(component_handle* component, asm_model*& model);
/// What takes the component's model into the frame of the root.
outcome asmi_component_get_transform(component_handle* component, NOXtransf& transform);
/// Fails with `kLostEntity` for a lost entity, and `kNullEntity` for none.
outcome api_asm_entity_handle_get_ptr(const entity_handle* handle, ENTITY*& entity);
