/*
 * Finds the places that models take in an assembly and hands out a lasting handle for each. A
 * query walks the references below a root model depth first and asks the root for the handle of
 * every path it reaches. A component stores only its root and path, and derives its model and
 * transform from them on each call.
 */
#include "host/assembly/asm_model.h"

#include <algorithm>

#include "host/entity/entity.h"
#include "host/services/api_frame.h"

namespace {

constexpr message_list kAsmMessages[] = {
    {"ASM_CYCLIC_MODEL", "The assembly model holds itself"},
    {"ASM_LOST_ENTITY", "The entity of the handle is lost"},
    {"ASM_MODEL_CLOSED", "The assembly model was not begun"},
    {},
};

using Path = std::vector<const model_reference*>;

/// Depth first, each component before those below it. `kCyclicModel` for a model on its own path.
void AddComponents(asm_model& root, Path& path, int depthLeft, component_handle_list& components) {
  components.push_back(root.component(path));
  // Zero stops before the references are looked at, so a root-only query reports no cycle. A start
  // of -1 moves away from zero and so sets no limit.
  if (depthLeft == 0) return;
  asm_model* const model = components.back()->model();
  for (const auto& reference : model->references()) {
    // The path has no step for the root, so the root is compared separately. Only models above the
    // current one count: if the root refers to A and B and both refer to C, kAll answers root, A,
    // C, B, C without an error.
    const bool onPath = reference->model == &root || std::ranges::any_of(path, [&](const model_reference* step) {
                          return step->model == reference->model;
                        });
    if (onPath) sys_error(asm_error_number(AsmError::kCyclicModel));
    path.push_back(reference.get());
    AddComponents(root, path, depthLeft - 1, components);
    path.pop_back();
  }
}

void CheckComponent(const component_handle* component) {
  if (!component) sys_error(ApiError::kNullEntity);
}

}  // namespace

message_module noxtolm_asm_errmod("noxtolm/asm", kAsmMessages);

int asm_error_number(AsmError error) { return noxtolm_asm_errmod.message_code(static_cast<int>(error)); }

asm_model* component_handle::model() const { return path_.empty() ? root_ : path_.back()->model; }

NOXtransf component_handle::transform() const {
  NOXtransf transform;
  // For a path a, b the product is b * (a * start), where start is the default transform, which is
  // also the answer for an empty path.
  for (const model_reference* step : path_) transform = step->placement * transform;
  return transform;
}

asm_model::~asm_model() = default;

entity_handle* asm_model::add_entity(ENTITY* entity) {
  return entities_.emplace_back(std::make_unique<entity_handle>(this, entity)).get();
}

const model_reference* asm_model::add_reference(asm_model* model, const NOXtransf& placement) {
  return references_.emplace_back(std::make_unique<model_reference>(model_reference{model, placement})).get();
}

void asm_model::begin() { ++openCount_; }

void asm_model::end(const outcome& result, int eventType) {
  if (openCount_ == 0) sys_error(asm_error_number(AsmError::kModelClosed));
  --openCount_;
  // The bracket is closed and the event recorded before the result is checked, so work that failed
  // still ends its bracket.
  lastEvent_ = eventType;
  check_outcome(result);
}

component_handle* asm_model::component(const Path& path) {
  // Paths are equal when they hold the same reference objects, so two references to one model give
  // two components.
  for (const auto& component : components_) {
    if (component->path() == path) return component.get();
  }
  return components_.emplace_back(std::make_unique<component_handle>(this, path)).get();
}

outcome asmi_model_get_components(asm_model* model, component_handle_list& components, const asm_get_options* options) {
  // Collected apart, so that a failure halfway leaves the caller's list as it was.
  component_handle_list found;
  outcome result = InApiFrame([&] {
    if (!model) sys_error(ApiError::kNullEntity);
    const int request = options ? options->get_request() : asm_get_options::kAll;
    Path path;
    if (request == asm_get_options::kChildren) {
      AddComponents(*model, path, 1, found);
      // The walk puts the root first, and the root is not one of its own children.
      found.erase(found.begin());
    } else {
      AddComponents(*model, path, request == asm_get_options::kRootOnly ? 0 : -1, found);
    }
  });
  if (result.ok()) components.insert(components.end(), found.begin(), found.end());
  return result;
}

outcome asmi_component_get_entities(component_handle* component, entity_handle_list& entities) {
  return InApiFrame([&] {
    CheckComponent(component);
    for (const auto& handle : component->model()->entities()) entities.push_back(handle.get());
  });
}

outcome asmi_component_get_unmodified_model(component_handle* component, asm_model*& model) {
  return InApiFrame([&] {
    CheckComponent(component);
    model = component->model();
  });
}

outcome asmi_component_get_transform(component_handle* component, NOXtransf& transform) {
  return InApiFrame([&] {
    CheckComponent(component);
    transform = component->transform();
  });
}

outcome api_asm_entity_handle_get_ptr(const entity_handle* handle, ENTITY*& entity) {
  return InApiFrame([&] {
    if (!handle || !handle->entity_ptr()) sys_error(ApiError::kNullEntity);
    if (handle->entity_ptr()->is_lost()) sys_error(asm_error_number(AsmError::kLostEntity));
    entity = handle->entity_ptr();
  });
}
