#include <initializer_list>

#include "PublicInterfaces/tavik_life_cycle.h"
#include "host/services/api_frame.h"
#include "host/services/components.h"

namespace {

/// Starts that no stop has matched yet.
constinit safe_base<int> startCount;

/// The library keeps nothing for each instance of the kernel, so no event needs an answer.
void tavik_instance_callback(int /*event*/) {}

const nox_component_data kComponent("tavik", initialize_tavik, terminate_tavik);
const instance_callback kInstanceCallback(tavik_instance_callback);

/// Calls every function, whatever the earlier ones answered, and answers 1 when all did.
int CallAll(std::initializer_list<nox_component_data::Function> functions) {
  int succeeded = 1;
  for (const auto function : functions) succeeded &= function();
  return succeeded;
}

outcome CallInApiFrame(nox_component_data::Function function) {
  return InApiFrame([function] {
    if (function() == 0) sys_error(ApiError::kFailed);
  });
}

}  // namespace

int initialize_tavik() {
  startCount.set(startCount.get() + 1);
  if (startCount.get() > 1) return 1;
  return CallAll({initialize_booleans, initialize_constructors, initialize_intersectors, initialize_kernel});
}

int terminate_tavik() {
  if (startCount.get() == 0) return 0;
  startCount.set(startCount.get() - 1);
  if (startCount.get() > 0) return 1;
  return CallAll({terminate_booleans, terminate_constructors, terminate_intersectors, terminate_kernel});
}

outcome api_initialize_hidden_line_removal() { return CallInApiFrame(initialize_tavik); }

outcome api_terminate_hidden_line_removal() { return CallInApiFrame(terminate_tavik); }
