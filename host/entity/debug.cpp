#include "host/entity/debug.h"

#include <map>
#include <string>

namespace {

// The lists compare addresses and never follow them.
using DebugLists = std::map<std::string, PointerList<const ENTITY>, std::less<>>;

DebugLists& Lists() {
  static DebugLists lists;
  return lists;
}

}  // namespace

void debug_string(const char* title, const char* text, std::FILE* file) {
  if (file) std::fprintf(file, "%-16s: %s\n", title, text);
}

void debug_int(const char* title, int value, std::FILE* file) {
  debug_string(title, std::to_string(value).c_str(), file);
}

void debug_real(const char* title, double value, std::FILE* file) {
  if (file) std::fprintf(file, "%-16s: %g\n", title, value);
}

void debug_position(const char* title, const NOXposition& value, std::FILE* file) {
  if (file) std::fprintf(file, "%-16s: %g %g %g\n", title, value.x(), value.y(), value.z());
}

void debug_pointer(const char* title, const ENTITY* entity, std::FILE* file) {
  const std::string text = entity ? std::string(entity->type_name()) + ' ' + std::to_string(entity->id()) : "none";
  debug_string(title, text.c_str(), file);
}

int debug_lookup(std::string_view listName, const ENTITY* entity, bool create) {
  if (create) return Lists()[std::string(listName)].add(entity);
  const auto list = Lists().find(listName);
  return list == Lists().end() ? -1 : list->second.lookup(entity);
}

void clear_debug_lists() noexcept { Lists().clear(); }
