#pragma once

#include <memory>

/// Something of the host's that accompanies a computation. It counts its own uses.
class NOXMABHLRObserver {
 public:
  virtual void AddRef() = 0;
  virtual void Release() = 0;

 protected:
  ~NOXMABHLRObserver() = default;
};

struct ReleaseObserver {
  void operator()(NOXMABHLRObserver* observer) const { observer->Release(); }
};
/// Holds one use.
using ObserverReference = std::unique_ptr<NOXMABHLRObserver, ReleaseObserver>;

/// Takes a use of `observer`, unless that is null.
inline ObserverReference UseObserver(NOXMABHLRObserver* observer) {
  if (observer != nullptr) observer->AddRef();
  return ObserverReference(observer);
}
