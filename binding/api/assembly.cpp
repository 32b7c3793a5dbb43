/*
 * Computes the hidden-line view of a whole assembly by turning its components into body
 * occurrences and handing these to the common worker. Each component is read between the `begin`
 * and `end` of its own model, and its bodies are merged by address, so a body held by several
 * components is listed once. The gathered occurrences belong to the call and last until the worker
 * has returned.
 */
#include <memory>
#include <vector>

#include "PublicInterfaces/tavik_api.h"
#include "binding/api/compute.h"
#include "host/assembly/asm_model.h"
#include "host/services/api_frame.h"
#include "host/topology/body.h"

namespace {

/// The occurrences of an assembly's bodies, one for each body with a placement for each component that holds it.
/// It owns the occurrences and their placements.
class AssemblyOccurrences {
 public:
  const VOID_LIST& list() const { return list_; }

  // A body held by two components ends up as one occurrence with two placements and two
  // components, added in step so that equal positions belong together.
  void Add(ENTITY* body, const NOXtransf& placement, component_handle* component) {
    auto* const copy = placements_.emplace_back(std::make_unique<NOXtransf>(placement)).get();
    for (const auto& occurrence : occurrences_) {
      if (occurrence->body() != body) continue;
      occurrence->trans().add(copy);
      occurrence->user_data().add(component);
      return;
    }
    list_.add(
        occurrences_.emplace_back(std::make_unique<qiv_body_occurrence>(body, VOID_LIST{copy}, VOID_LIST{component}))
            .get());
  }

 private:
  // The occurrences point at these placements, and the list at the occurrences. Each object is
  // allocated singly, so its address survives the growth of the vectors. Members are destroyed
  // from the last up, so the placements outlive their users.
  std::vector<std::unique_ptr<NOXtransf>> placements_;
  std::vector<std::unique_ptr<qiv_body_occurrence>> occurrences_;
  VOID_LIST list_;
};

/// Work on a model between its `begin` and its `end`, which passes the work's error on.
template <class Work>
void InModel(asm_model& model, Work&& work) {
  constexpr int kQueryEvent = 5;
  model.begin();
  // The frame turns an error into an outcome, so that `end` is reached after a failure too.
  const outcome result = InApiFrame(std::forward<Work>(work));
  model.end(result, kQueryEvent);
}

void AddComponent(component_handle* component, AssemblyOccurrences& occurrences) {
  entity_handle_list entities;
  check_outcome(asmi_component_get_entities(component, entities));
  // A component without entities is left before its model is opened.
  if (entities.empty()) return;
  asm_model* model = nullptr;
  check_outcome(asmi_component_get_unmodified_model(component, model));
  InModel(*model, [&] {
    NOXtransf placement;
    check_outcome(asmi_component_get_transform(component, placement));
    for (const entity_handle* handle : entities) {
      ENTITY* entity = nullptr;
      check_outcome(api_asm_entity_handle_get_ptr(handle, entity));
      // Entities other than bodies are skipped.
      if (is_BODY(entity)) occurrences.Add(entity, placement, component);
    }
  });
}

}  // namespace

outcome api_asm_model_tavik_compute(asm_model* model, int token, NOXposition eye, NOXposition target, int perspective,
                                    ENTITY_LIST& edges, tavik_options* options, TolmOptions* tolmOptions) {
  if (!model) return outcome();
  AssemblyOccurrences occurrences;
  outcome gathered = InApiFrame(tolmOptions, [&] {
    component_handle_list components;
    const asm_get_options everyComponent(asm_get_options::kAll);
    check_outcome(asmi_model_get_components(model, components, &everyComponent));
    for (component_handle* component : components) AddComponent(component, occurrences);
  });
  if (!gathered.ok()) return gathered;
  // The occurrences and their placements die when this function returns, so the results must not
  // refer to them.
  return tavik_compute_worker(occurrences.list(), {token, eye, target, perspective}, edges, options, tolmOptions,
                              /*keepReferences=*/false);
}
