#include "host/services/components.h"

#include <utility>

#include "host/entity/change_record.h"
#include "host/services/registry.h"

namespace {

constinit nox_component_data* components = nullptr;
constinit instance_callback* callbacks = nullptr;

constinit int kernelStarts = 0;
constinit int booleansStarts = 0;
constinit int constructorsStarts = 0;
constinit int intersectorsStarts = 0;

int Start(int& starts) {
  ++starts;
  return initialize_kernel();
}

int Stop(int& starts) {
  if (starts == 0) return 0;
  --starts;
  return terminate_kernel();
}

}  // namespace

int initialize_kernel() {
  if (kernelStarts++ == 0) instance_callback::notify_all(instance_callback::kStarted);
  return 1;
}

int terminate_kernel() {
  if (kernelStarts == 0) return 0;
  if (--kernelStarts == 0) {
    instance_callback::notify_all(instance_callback::kStopped);
    ChangeRecord::instance().free_all_entities();
  }
  return 1;
}

int initialize_booleans() { return Start(booleansStarts); }
int terminate_booleans() { return Stop(booleansStarts); }
int initialize_constructors() { return Start(constructorsStarts); }
int terminate_constructors() { return Stop(constructorsStarts); }
int initialize_intersectors() { return Start(intersectorsStarts); }
int terminate_intersectors() { return Stop(intersectorsStarts); }

nox_component_data::nox_component_data(const char* name, Function initialize, Function terminate)
    : name_(name), initialize_(initialize), terminate_(terminate), next_(std::exchange(components, this)) {}

nox_component_data::~nox_component_data() { Unregister(components, this, &nox_component_data::next_); }

const nox_component_data* nox_component_data::find(std::string_view name) {
  const nox_component_data* component = components;
  while (component && component->name_ != name) component = component->next_;
  return component;
}

instance_callback::instance_callback(Function function) : function_(function), next_(std::exchange(callbacks, this)) {}

instance_callback::~instance_callback() { Unregister(callbacks, this, &instance_callback::next_); }

void instance_callback::notify_all(int event) {
  for (const instance_callback* callback = callbacks; callback; callback = callback->next_) callback->function_(event);
}
