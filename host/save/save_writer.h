#pragma once

#include <string>

#include "host/entity/entity_fields.h"

/// Writes records as text. An entity that a record points to joins the list of those to be saved.
class SaveWriter final : public EntityFields {
 public:
  explicit SaveWriter(ENTITY_LIST& saved) : EntityFields(Pass::kSave), saved_(saved) {}

  const std::string& text() const { return text_; }

  /// Begins a record.
  void write_id_level(const restore_def& type);
  void end_record();

  void write_int(int value);
  /// Raises `kBadGeometry` for a number that is not finite, and so could not be read back.
  void write_real(double value);
  /// Null in place of an entity that is lost or not savable.
  void write_ptr(ENTITY* entity);

  void integer(int& value) override { write_int(value); }
  void real(double& value) override { write_real(value); }
  void word(std::string& value) override;

 private:
  ENTITY* link(ENTITY* target, Link kind) override;

  ENTITY_LIST& saved_;
  std::string text_;
};
