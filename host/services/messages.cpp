#include "host/services/messages.h"

#include <array>
#include <iterator>
#include <utility>

#include "host/services/errors.h"
#include "host/services/registry.h"

namespace {

constexpr int kNumbersPerModule = 100;
// Smaller numbers are raised without a module.
constexpr int kFirstModuleNumber = 10000;

constinit message_module* modules = nullptr;
constinit int modulesMade = 0;

constinit std::array<int, 32> warnings{};
constinit std::size_t warningCount = 0;

constexpr message_list kApiMessages[] = {
    {"API_FAILED", "Operation unsuccessful"},
    {"OUT_OF_MEMORY", "Out of memory"},
    {"INTERRUPTED", "Operation interrupted"},
    {"NULL_ENTITY", "Null entity given"},
    {"LOST_ENTITY", "Entity has been deleted"},
    {"FILE_TRUNCATED", "Save file ends too early"},
    {"FILE_CORRUPT", "Save file is corrupt"},
    {"UNKNOWN_ENTITY_TYPE", "Save file holds an unknown type of entity"},
    {"OPEN_LOOP", "Edges of a loop do not join up"},
    {"BAD_TOPOLOGY", "Inconsistent topology"},
    {"BAD_GEOMETRY", "Invalid geometry"},
    {"BAD_TRANSFORM", "Transformation is not a similarity"},
    {"SPLIT_FAILED", "Unable to split"},
    {"EMPTY_LIST", "Empty list given"},
    {},
};
static_assert(std::size(kApiMessages) == static_cast<std::size_t>(ApiError::kEmptyList) + 2);

std::span<const message_list> EntriesOf(const message_list* table) {
  std::size_t count = 0;
  while (table[count].name) ++count;
  return {table, count};
}

}  // namespace

message_module noxtolm_api_errmod("noxtolm/api", kApiMessages);

message_module::message_module(const char* name, const message_list* table)
    : name_(name),
      entries_(EntriesOf(table)),
      firstNumber_(kFirstModuleNumber + kNumbersPerModule * modulesMade++),
      next_(std::exchange(modules, this)) {}

message_module::~message_module() { Unregister(modules, this, &message_module::next_); }

const message_list* message_module::find(int number) {
  for (const message_module* module = modules; module; module = module->next_) {
    if (number >= module->firstNumber_ && number - module->firstNumber_ < std::ssize(module->entries_)) {
      return &module->entries_[number - module->firstNumber_];
    }
  }
  return nullptr;
}

const char* find_err_ident(int number) {
  const message_list* entry = message_module::find(number);
  return entry ? entry->name : "UNKNOWN";
}

const char* find_err_mess(int number) {
  if (number == 0) return "No error";
  const message_list* entry = message_module::find(number);
  return entry ? entry->text : "Internal error";
}

void sys_error(ApiError error) { sys_error(api_error_number(error)); }

void sys_warning(int number) {
  if (warningCount < warnings.size()) warnings[warningCount++] = number;
}

std::span<const int> get_warnings() { return {warnings.data(), warningCount}; }
void clear_warnings() { warningCount = 0; }
