#include "host/entity/entity_type.h"

#include "host/services/registry.h"

namespace {

constinit int typesMade = 0;

}  // namespace

restore_def::restore_def(const char* name, int level, const restore_def* parent, restore_def*& siblings, int& number,
                         Factory make, restore_def*& subclasses)
    : name_(name),
      level_(level),
      number_(++typesMade),
      parent_(parent),
      make_(make),
      siblings_(siblings),
      subclasses_(subclasses),
      next_(std::exchange(siblings, this)) {
  number = number_;
}

restore_def::~restore_def() { Unregister(siblings_, this, &restore_def::next_); }

const restore_def* restore_def::find_subclass(std::string_view name) const {
  const restore_def* subclass = subclasses_;
  while (subclass && subclass->name_ != name) subclass = subclass->next_;
  return subclass;
}

MethodFunction restore_def::add_method(const METHOD_ID& id, MethodFunction function) {
  for (auto& [knownId, known] : methods_) {
    if (knownId == id) return std::exchange(known, function);
  }
  methods_.emplace_back(id, function);
  return nullptr;
}

MethodFunction restore_def::find_method(const METHOD_ID& id) const {
  for (const auto& [knownId, known] : methods_) {
    if (knownId == id) return known;
  }
  return parent_ ? parent_->find_method(id) : nullptr;
}
