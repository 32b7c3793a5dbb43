#pragma once

#include <mutex>
#include <string_view>

/// Starts and stops are counted for each component, and every component keeps the kernel itself started.
/// All answer 1, but for a stop without a start, which answers 0.
///
/// The kernel works without being started. Its last stop frees every entity: at once, or when the outermost API frame
/// closes. A host whose bodies must outlive the libraries that it uses therefore starts the kernel itself.
int initialize_kernel();
int terminate_kernel();
int initialize_booleans();
int terminate_booleans();
int initialize_constructors();
int terminate_constructors();
int initialize_intersectors();
int terminate_intersectors();

/// Makes a library's start and stop known to the host, for as long as it lives.
class nox_component_data {
 public:
  using Function = int (*)();

  nox_component_data(const char* name, Function initialize, Function terminate);
  nox_component_data(const nox_component_data&) = delete;
  nox_component_data& operator=(const nox_component_data&) = delete;
  ~nox_component_data();

  int initialize() const { return initialize_(); }
  int terminate() const { return terminate_(); }

  /// Null when there is no such component.
  static const nox_component_data* find(std::string_view name);

 private:
  const char* name_;
  Function initialize_;
  Function terminate_;
  nox_component_data* next_;
};

/// Has a function told of the kernel's first start and last stop, for as long as it lives.
class instance_callback {
 public:
  using Function = void (*)(int event);
  static constexpr int kStarted = 1;
  static constexpr int kStopped = 2;

  explicit instance_callback(Function function);
  instance_callback(const instance_callback&) = delete;
  instance_callback& operator=(const instance_callback&) = delete;
  ~instance_callback();

  static void notify_all(int event);

 private:
  Function function_;
  instance_callback* next_;
};

/// A value that belongs to one instance of the kernel. This kernel has one instance in a process.
template <class Value>
class safe_base {
 public:
  constexpr explicit safe_base(Value value = {}) : value_(value) {}

  Value get() const { return value_; }
  void set(Value value) { value_ = value; }

 private:
  Value value_;
};

using mutex_resource = std::recursive_mutex;
