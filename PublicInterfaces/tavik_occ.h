#pragma once

#include "PublicInterfaces/entity_tavik.h"

class BODY;
class TRANSFORM;

/// One placement of a body: where the results of a computation over occurrences came from.
/// It is use-counted, and lost with the last result edge that refers to it.
class TAVIK_EXPORT TAVIK_OCC : public ENTITY_TAVIK {
  TOLM_ENTITY_PROTOCOL(TAVIK_OCC, ENTITY_TAVIK)

 public:
  /// Files of earlier versions hold no occurrences, nor any result that has one.
  static constexpr int kFirstSaveVersion = 1700;

  TAVIK_OCC() = default;
  /// Takes the transform over. It has no uses yet.
  TAVIK_OCC(BODY* body, TRANSFORM* transform, void* userData);
  /// The same body, user data and use count, and an equal transform of its own.
  TAVIK_OCC(const TAVIK_OCC& other);
  TAVIK_OCC& operator=(const TAVIK_OCC&) = default;

  BODY* GetBody() const { return body_; }
  TRANSFORM* GetTransform() const { return transform_; }
  /// The caller's entry in `qiv_body_occurrence::user_data`. Null once saved and restored, or copied by the kernel.
  void* GetUserData() const { return userData_; }

  void SetBody(BODY* body) { change(body_, body); }
  /// Takes the transform over, and hands the old one back to the caller's care.
  void SetTransform(TRANSFORM* transform);

  /// Forgets the body and loses the transform.
  void clean();

  void lose() override;
  bool is_use_counted() const override { return true; }
  bool savable() const override;
  bool is_deepcopyable() const override { return false; }
  void visit_fields(EntityFields& fields) override;
  void fix_common() override;
  void debug_ent(std::FILE* file) const override;

 private:
  void copy_common() override { userData_ = nullptr; }

  BODY* body_ = nullptr;
  TRANSFORM* transform_ = nullptr;
  void* userData_ = nullptr;
};
TOLM_DECLARE_ENTITY(TAVIK_OCC);
