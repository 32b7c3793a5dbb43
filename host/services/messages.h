#pragma once

#include <span>

/// One error or warning. A table of them ends with an empty entry.
struct message_list {
  const char* name = nullptr;
  const char* text = nullptr;
};

/// Gives the messages of one table kernel error numbers of their own, for as long as the module lives.
class message_module {
 public:
  /// Keeps the pointers. The table has fewer than a hundred entries.
  message_module(const char* name, const message_list* table);
  message_module(const message_module&) = delete;
  message_module& operator=(const message_module&) = delete;
  ~message_module();

  const char* name() const { return name_; }
  /// The kernel error number of entry `index`; never 0.
  int message_code(int index) const { return firstNumber_ + index; }

  /// The entry of whichever module has this error number, or null.
  static const message_list* find(int number);

 private:
  const char* name_;
  std::span<const message_list> entries_;
  int firstNumber_;
  message_module* next_;
};

/// The name and the text of an error number; never null, even for a number that no module has.
const char* find_err_ident(int number);
const char* find_err_mess(int number);

/// The kernel's own messages.
extern message_module noxtolm_api_errmod;

/// The entries of `noxtolm_api_errmod`.
enum class ApiError {
  kFailed = 0,
  kOutOfMemory,
  kInterrupted,
  kNullEntity,
  kLostEntity,
  kFileTruncated,
  kFileCorrupt,
  kUnknownEntityType,
  kOpenLoop,
  kBadTopology,
  kBadGeometry,
  kBadTransform,
  kSplitFailed,
  kEmptyList = 13,
};

inline int api_error_number(ApiError error) { return noxtolm_api_errmod.message_code(static_cast<int>(error)); }
[[noreturn]] void sys_error(ApiError error);

/// Records a warning and returns. Only the first few are kept; each outermost API frame starts with none.
void sys_warning(int number);
std::span<const int> get_warnings();
void clear_warnings();
