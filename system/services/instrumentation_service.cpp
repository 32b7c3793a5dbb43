/*
 * Holds the one installed instrumentation service, which its own constructor and destructor
 * register and withdraw, and the test name.
 */
#include "system/services/instrumentation_service.h"

#include <limits>

#include "system/core/bounded_text.h"
#include "system/services/run_context.h"
#include "system/services/settings_service.h"

namespace {

constinit NOXMABMathODT* instance = nullptr;
constinit char testName[64] = {};
constinit std::size_t testNameLength = 0;

}  // namespace

NOXMABMathODT::NOXMABMathODT() {
  // Of several services that qualify, the latest constructed takes the place.
  if (NOXMABVYXGetRunText() != nullptr || NOXMABVYXHasSettingsService()) instance = this;
}

NOXMABMathODT::~NOXMABMathODT() {
  // Destroying a service that was replaced leaves its successor installed.
  if (instance == this) instance = nullptr;
}

NOXMABMathODT* NOXMABMathODT::GetInstance() {
  NOXMABVYXMemoryInit();
  return instance;
}

void NOXMABMathODT::SetTestName(const char* name) {
  testNameLength = CopyBounded(name != nullptr ? name : "", testName);
}

const char* NOXMABMathODT::GetTestName(std::size_t* length) {
  // The length is written even when the answer is null; it is then 0.
  if (length != nullptr) *length = testNameLength;
  return testNameLength != 0 ? testName : nullptr;
}

std::uint8_t GetInstrumentationSetting(const char* name, std::uint8_t fallback, int& limit) {
  // Set before the service is asked, so `limit` has a value on both paths.
  limit = std::numeric_limits<int>::max();
  NOXMABMathODT* service = NOXMABMathODT::GetInstance();
  return service != nullptr ? service->GetSetting(name, fallback, limit) : fallback;
}
