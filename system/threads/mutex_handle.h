#pragma once

class OsMutex;

/// A one-word handle to a recursive lock of the system, embedded in its owner; its address names it in trace lines.
/// Every operation on an empty handle does nothing. A lock whose holder ended without releasing it is acquired by the
/// next thread that asks for it, and a release by a thread that does not hold it is ignored.
class NOXMABVYXMutexHandle {
 public:
  constexpr NOXMABVYXMutexHandle() = default;
  NOXMABVYXMutexHandle(const NOXMABVYXMutexHandle&) = delete;
  NOXMABVYXMutexHandle& operator=(const NOXMABVYXMutexHandle&) = delete;

  /// `owned`: the calling thread holds the new lock. A handle that held a lock forgets it.
  NOXMABVYXMutexHandle& Create(bool owned = false);
  /// Waits for the lock, so that nobody holds it while it goes, then empties the handle.
  void Destroy();
  bool IsEmpty() const { return mutex_ == nullptr; }

  /// Writes a trace line when the thread trace is on.
  void Lock();
  void Unlock() { UnlockPlain(); }
  /// 0 when acquired (again, for its holder); 1 when another thread holds it, or for an empty handle.
  int TryLock() { return TryLockPlain(); }

  void LockPlain();
  void UnlockPlain();
  int TryLockPlain();

 private:
  OsMutex* mutex_ = nullptr;
};

/// Holds a handle's lock for as long as it lives.
class HeldMutex {
 public:
  explicit HeldMutex(NOXMABVYXMutexHandle& handle) : handle_(handle) { handle_.Lock(); }
  HeldMutex(const HeldMutex&) = delete;
  HeldMutex& operator=(const HeldMutex&) = delete;
  ~HeldMutex() { handle_.Unlock(); }

 private:
  NOXMABVYXMutexHandle& handle_;
};
