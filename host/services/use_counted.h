#pragma once

#include <utility>

/// Base of objects that live for as long as a `DerivedFromNOXUseCounted_sptr` holds them. Make them with `new`.
class NOXUseCounted {
 public:
  NOXUseCounted() = default;
  NOXUseCounted(const NOXUseCounted&) = delete;
  NOXUseCounted& operator=(const NOXUseCounted&) = delete;
  virtual ~NOXUseCounted() = default;

  int use_count() const { return uses_; }

 private:
  friend class NOXuse_counted_impl_holder;
  int uses_ = 0;
};

/// One use of an object, or of none. The last holder deletes the object.
class NOXuse_counted_impl_holder {
 public:
  explicit NOXuse_counted_impl_holder(NOXUseCounted* object = nullptr) noexcept;
  NOXuse_counted_impl_holder(const NOXuse_counted_impl_holder& other) noexcept
      : NOXuse_counted_impl_holder(other.object_) {}
  NOXuse_counted_impl_holder& operator=(NOXuse_counted_impl_holder other) noexcept {
    std::swap(object_, other.object_);
    return *this;
  }
  ~NOXuse_counted_impl_holder();

  NOXUseCounted* get() const { return object_; }

 private:
  NOXUseCounted* object_;
};

template <class Object>
class DerivedFromNOXUseCounted_sptr {
 public:
  DerivedFromNOXUseCounted_sptr() = default;
  explicit DerivedFromNOXUseCounted_sptr(Object* object) : holder_(object) {}

  Object* get() const { return static_cast<Object*>(holder_.get()); }
  Object* operator->() const { return get(); }
  Object& operator*() const { return *get(); }
  explicit operator bool() const { return holder_.get() != nullptr; }

 private:
  NOXuse_counted_impl_holder holder_;
};
