#pragma once

#include <cstdint>
#include <exception>
#include <utility>

/// Further information that travels with an error. It counts its references and deletes itself with the last.
class error_info_base {
 public:
  error_info_base() = default;
  error_info_base(const error_info_base&) = delete;
  error_info_base& operator=(const error_info_base&) = delete;
  virtual ~error_info_base() = default;

  void add() { ++references_; }
  void remove();
  int use_count() const { return references_; }

 private:
  int references_ = 0;
};

/// The kernel's one exception type. Each copy holds a reference to the information, if there is any. `what` gives the
/// text of its error number, so that a caller who lets it escape still reads what went wrong.
class tolm_exception : public std::exception {
 public:
  explicit tolm_exception(int number = 0, error_info_base* info = nullptr) noexcept;
  tolm_exception(const tolm_exception& other) noexcept : tolm_exception(other.number_, other.info_) {}
  tolm_exception& operator=(tolm_exception other) noexcept;
  ~tolm_exception() override;

  const char* what() const noexcept override;

  int error_number() const { return number_; }
  error_info_base* error_info() const { return info_; }

 private:
  int number_;
  error_info_base* info_;
};

/// Throws the kernel's exception.
[[noreturn]] void sys_error(int number, error_info_base* info = nullptr);

/// Non-zero while the host wants the running operation to stop.
int tolm_interrupted();
void tolm_request_interrupt();
void tolm_clear_interrupt();

/// The calling thread's error mark.
struct error_save {
  std::int32_t trapping = 0;  ///< 1 inside an error frame.
  std::int32_t hostData = 0;  ///< The host's own; a frame puts it back as it was.
};

error_save& get_error_mark();

/// Open and close an error frame, strictly paired. Prefer `ErrorFrame`.
void error_begin();
void error_end();
int error_frame_depth();

/// Keeps an error frame open, with the mark set, for as long as it lives.
class ErrorFrame {
 public:
  ErrorFrame();
  ErrorFrame(const ErrorFrame&) = delete;
  ErrorFrame& operator=(const ErrorFrame&) = delete;
  ~ErrorFrame();

 private:
  error_save savedMark_;
};

/// Runs `operation` in an error frame and answers what it raised: error number 0 when it raised nothing.
template <class Operation>
tolm_exception CatchKernelError(Operation&& operation) {
  const ErrorFrame frame;
  try {
    std::forward<Operation>(operation)();
  } catch (const tolm_exception& error) {
    return error;
  }
  return tolm_exception();
}

/// Runs `operation` in an error frame and answers the number of the error that it raised, or 0.
/// An interruption is not trapped: when one is pending and there was no error, error 0 is raised.
template <class Operation>
int TrapErrors(Operation&& operation) {
  const int number = CatchKernelError(std::forward<Operation>(operation)).error_number();
  if (number == 0 && tolm_interrupted() != 0) sys_error(0, nullptr);
  return number;
}
