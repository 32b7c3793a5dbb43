/*
 * Registers an object with its container and writes its tag's key, its address and, from level 1,
 * its container's address.
 */
#include "hlr/framework/core/object.h"

#include <iostream>

NOXMABHLRObject::NOXMABHLRObject(NOXMABHLRTag tag, NOXMABHLRContainer* container) : tag_(tag) {
  RegisterWith(container);
}

void NOXMABHLRObject::RegisterWith(NOXMABHLRContainer* container) {
  // During construction `GetContainer()` still answers null while this call runs.
  if (container != nullptr) container->Register(*this);
  container_ = container;
}

void NOXMABHLRObject::DumpToCout(int level) const { Dump(std::cout, level); }

void NOXMABHLRObject::Dump(std::ostream& out, int level) const {
  out << "  Object de jele : \t" << tag_.GetKey() << "\t et d'adresse : " << this << '\n';
  if (level >= 1) out << "    Container pere     : " << container_ << '\n';
}
