#include "host/services/planted_faults.h"

#include "host/services/errors.h"

namespace {

struct EvaluationFault {
  PlantedFault fault = PlantedFault::kNone;
  std::int64_t at = 0;
  int error = 0;
  std::int64_t counted = 0;
};

// Every evaluation of the kernel counts here, so the few bytes sit in the static block of each thread, where reaching
// them needs no call.
[[gnu::tls_model("initial-exec")]] constinit thread_local EvaluationFault planted;

}  // namespace

void CountGeometryEvaluation() {
  if (++planted.counted != planted.at || planted.fault == PlantedFault::kNone) return;
  const PlantedFault fault = planted.fault;
  planted.fault = PlantedFault::kNone;
  if (fault == PlantedFault::kRaise) sys_error(planted.error);
  tolm_request_interrupt();
}

void CountGeometryEvaluations(std::int64_t count) {
  if (planted.fault == PlantedFault::kNone) {
    planted.counted += count;
    return;
  }
  for (; count > 0; --count) CountGeometryEvaluation();
}

void PlantEvaluationFault(PlantedFault fault, std::int64_t at, int error) { planted = {fault, at, error, 0}; }

void ClearPlantedFaults() { planted.fault = PlantedFault::kNone; }

std::int64_t CountedGeometryEvaluations() { return planted.counted; }
