#pragma once

#include "PublicInterfaces/export.h"
#include "host/entity/attrib.h"

/// Marks an edge that pre-processing made to cut a closed face open. Such an edge is never drawn, and nor is a piece
/// that is split off it.
class TAVIK_EXPORT ATTRIB_HIDDEN : public ATTRIB_SYS {
  TOLM_ENTITY_PROTOCOL(ATTRIB_HIDDEN, ATTRIB_SYS)

 public:
  /// Only the attribute's presence counts. The flag is for debugging, and is 0 after a copy or a restore.
  explicit ATTRIB_HIDDEN(ENTITY* owner = nullptr, int flag = 0);

  int flag() const { return flag_; }
  bool is_deepcopyable() const override { return false; }
  void debug_ent(std::FILE* file) const override;

 protected:
  void copy_common() override;

 private:
  int flag_;
};
TOLM_DECLARE_ENTITY(ATTRIB_HIDDEN);
