#include "host/services/errors.h"

#include <atomic>

#include "host/services/messages.h"

namespace {

constinit thread_local error_save errorMark;
constinit thread_local int openFrames = 0;
constinit std::atomic<bool> interruptRequested = false;

}  // namespace

void error_info_base::remove() {
  if (--references_ == 0) delete this;
}

tolm_exception::tolm_exception(int number, error_info_base* info) noexcept : number_(number), info_(info) {
  if (info_) info_->add();
}

tolm_exception& tolm_exception::operator=(tolm_exception other) noexcept {
  number_ = other.number_;
  std::swap(info_, other.info_);
  return *this;
}

tolm_exception::~tolm_exception() {
  if (info_) info_->remove();
}

const char* tolm_exception::what() const noexcept { return find_err_mess(number_); }

void sys_error(int number, error_info_base* info) { throw tolm_exception(number, info); }

int tolm_interrupted() { return interruptRequested ? 1 : 0; }
void tolm_request_interrupt() { interruptRequested = true; }
void tolm_clear_interrupt() { interruptRequested = false; }

error_save& get_error_mark() { return errorMark; }

void error_begin() { ++openFrames; }
void error_end() { --openFrames; }
int error_frame_depth() { return openFrames; }

ErrorFrame::ErrorFrame() {
  error_begin();
  savedMark_ = get_error_mark();
  get_error_mark().trapping = 1;
}

ErrorFrame::~ErrorFrame() {
  get_error_mark() = savedMark_;
  error_end();
}
