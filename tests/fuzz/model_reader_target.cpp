// Reads any text as a model: it is refused with a message, or it gives bodies that save and draw.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "examples/model_file/model_file.h"
#include "tests/fuzz/fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::size_t entitiesBefore = LiveEntities();
  try {
    const Model model = ParseModel(text);
    const ENTITY_LIST bodies = model.body_list();
    std::string saved;
    FUZZ_REQUIRE(api_save_entity_list(bodies, saved).ok());
    DeleteAll(bodies);
  } catch (const ModelFileError& error) {
    FUZZ_REQUIRE(error.what()[0] != '\0');
  }
  FUZZ_REQUIRE(LiveEntities() == entitiesBefore);
  return 0;
}
