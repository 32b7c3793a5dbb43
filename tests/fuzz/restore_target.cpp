// Restores any text as a save file: it fails and makes nothing, or it gives entities that save again to a text that
// restores to the same.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "tests/fuzz/fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::size_t entitiesBefore = LiveEntities();
  ENTITY_LIST restored;
  if (api_restore_entity_list(text, restored).ok()) {
    std::string saved;
    FUZZ_REQUIRE(api_save_entity_list(restored, saved).ok());
    ENTITY_LIST again;
    FUZZ_REQUIRE(api_restore_entity_list(saved, again).ok());
    std::string savedAgain;
    FUZZ_REQUIRE(api_save_entity_list(again, savedAgain).ok());
    FUZZ_REQUIRE(savedAgain == saved);
    // A text need not list all that it holds, so the caller may have no hold on some of what was made.
    ChangeRecord::instance().free_all_entities();
  } else {
    FUZZ_REQUIRE(restored.count() == 0);
    FUZZ_REQUIRE(LiveEntities() == entitiesBefore);
  }
  return 0;
}
