#include "math/linear/solver/solver_options.h"

#include <cstring>

namespace {

bool HasName(const NOXMABMathAttribute& attribute, const char* name) {
  const char* own = attribute.GetName();
  return own != nullptr && name != nullptr && std::strcmp(own, name) == 0;
}

}  // namespace

void NOXMABMathAttrList::Add(NOXMABMathAttribute* attribute) {
  if (attribute == nullptr) return;
  if (attribute->IsUnique()) {
    for (NOXMABMathAttribute*& entry : entries_) {
      if (HasName(*entry, attribute->GetName())) {
        entry = attribute;
        return;
      }
    }
  }
  entries_.push_back(attribute);
}

NOXMABMathAttribute* NOXMABMathAttrList::Find(const char* name, int occurrence) const {
  int seen = 0;
  for (NOXMABMathAttribute* entry : entries_) {
    if (HasName(*entry, name) && ++seen == occurrence) return entry;
  }
  return nullptr;
}
