#pragma once

#include <cstdint>

/// The bits of a thread object's state word.
enum class ThreadState : std::uint32_t {
  kConstructed = 0x1,
  kStarting = 0x2,  ///< From `Start` until the thread runs; stays when the thread could not be made.
  kRunning = 0x4,   ///< Also from the start for an object that stands for the calling thread.
  kEnded = 0x10,
  kDetached = 0x20,  ///< Given at construction; changes nothing.
  kJoined = 0x40,
};

/// The engine's thread object: a system thread with a start, run, end and join life cycle, registered in the thread
/// registry and traced at each step. An object may be started again once its thread has ended. Destroying the object
/// does not stop its thread. Each object's state is guarded by its own lock, so any thread may call any operation.
class NOXMABThreads {
 public:
  using Function = std::uint32_t (*)(void* argument);
  /// What `GetThreadId` answers for an object without state.
  static constexpr std::uint32_t kNoState = 0xFFFFFFFF;

  /// `current`: the object stands for the calling thread, which is running. The first object of the process is
  /// preceded by one named "MainThread" for the calling thread.
  NOXMABThreads(const char* name, void* argument, bool detached, int unused, bool current);
  NOXMABThreads(const NOXMABThreads&) = delete;
  NOXMABThreads& operator=(const NOXMABThreads&) = delete;
  ~NOXMABThreads();

  /// 0 started; 1 already starting or running (nothing changes then), or no state; -1 when the system could not make
  /// the thread. The thread's id is known, and the object registered under it, before the thread runs.
  virtual int Start();
  /// The stored function's result for `argument`; 0 without a function; -1 without state.
  virtual std::int64_t Run(void* argument);
  virtual int SetFunction(Function function);
  /// Waits until the thread has ended. Repeatable: a thread that was joined before and is not running answers at once.
  virtual void Join();
  /// Ends the running thread with `exitCode`. From the thread itself the stack unwinds, so destructors run; from
  /// another thread this is a deferred cancel: the thread ends at its next cancellation point (a wait, a sleep, a
  /// read or write). Nothing unless the thread runs.
  virtual void End(std::uint32_t exitCode);
  /// As `End`, without lock or trace line.
  virtual void Kill(std::uint32_t exitCode);
  virtual std::uint32_t IsRunning() const;
  virtual std::uint32_t GetState() const;
  /// Non-zero once started; 0 before; `kNoState` without state.
  virtual std::uint32_t GetThreadId() const;
  /// 1, whatever the state: callers wait with `Join`.
  virtual std::uint32_t IsFinished() const;
  virtual void TraceMessage(const char* text);

  /// 0 once a started thread runs (within `milliseconds`), else -1.
  int WaitUntilRunning(std::uint32_t milliseconds);

  /// 1 when "MABSysMultiThreading" is exactly "FALSE", else the processors online. Read once.
  static std::uint32_t GetProcessorCount();

 private:
  struct State;

  static std::uint32_t StartRoutine(void* state);
  void EndThread(std::uint32_t exitCode, bool traced);

  State* state_;
};
