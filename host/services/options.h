#pragma once

#include <string_view>
#include <vector>

/// A named integer switch, which `find_option` knows for as long as it lives.
class option_header {
 public:
  /// Keeps the pointer to the name.
  option_header(const char* name, int value);
  option_header(const option_header&) = delete;
  option_header& operator=(const option_header&) = delete;
  ~option_header();

  const char* name() const { return name_; }
  int value() const { return value_; }
  bool on() const { return value_ != 0; }

  void set(int value) { value_ = value; }
  /// Sets a value until the matching `pop`. Pushes nest; a pop too many does nothing.
  void push(int value);
  void pop();

 private:
  friend option_header* find_option(std::string_view name);

  const char* name_;
  int value_;
  std::vector<int> pushedOver_;
  option_header* next_;
};

/// Null when there is no such option. The kernel's own are "annotations" (off), "api_checking" (on) and
/// "classify_shell_optimization" (on).
option_header* find_option(std::string_view name);

/// False also when there is no such option.
bool option_on(std::string_view name);

/// Whether `api_` functions check their arguments: the option "api_checking".
bool api_check_on();

/// Pushes a value for as long as it lives. Does nothing when there is no such option.
class PushedOption {
 public:
  PushedOption(std::string_view name, int value);
  PushedOption(const PushedOption&) = delete;
  PushedOption& operator=(const PushedOption&) = delete;
  ~PushedOption();

 private:
  option_header* option_;
};
