#include "host/services/options.h"

#include <utility>

#include "host/services/registry.h"

namespace {

constinit option_header* options = nullptr;

option_header annotations("annotations", 0);
option_header apiChecking("api_checking", 1);
option_header classifyShellOptimization("classify_shell_optimization", 1);

}  // namespace

option_header::option_header(const char* name, int value)
    : name_(name), value_(value), next_(std::exchange(options, this)) {}

option_header::~option_header() { Unregister(options, this, &option_header::next_); }

void option_header::push(int value) {
  pushedOver_.push_back(value_);
  value_ = value;
}

void option_header::pop() {
  if (pushedOver_.empty()) return;
  value_ = pushedOver_.back();
  pushedOver_.pop_back();
}

option_header* find_option(std::string_view name) {
  option_header* option = options;
  while (option && option->name_ != name) option = option->next_;
  return option;
}

bool option_on(std::string_view name) {
  const option_header* option = find_option(name);
  return option && option->on();
}

bool api_check_on() { return apiChecking.on(); }

PushedOption::PushedOption(std::string_view name, int value) : option_(find_option(name)) {
  if (option_) option_->push(value);
}

PushedOption::~PushedOption() {
  if (option_) option_->pop();
}
