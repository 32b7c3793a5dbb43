#include "host/services/use_counted.h"

NOXuse_counted_impl_holder::NOXuse_counted_impl_holder(NOXUseCounted* object) noexcept : object_(object) {
  if (object_) ++object_->uses_;
}

NOXuse_counted_impl_holder::~NOXuse_counted_impl_holder() {
  if (object_ && --object_->uses_ == 0) delete object_;
}
