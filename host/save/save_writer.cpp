/*
 * Writes entities as lines of text, numbering them by their place in one growing list. The list
 * starts with the savable entities asked for; writing a pointer adds its target, whose own record
 * is then written in turn. The header is composed last, because the number of records is known
 * only when the list stops growing.
 */
#include "host/save/save_writer.h"

#include <charconv>

#include "host/save/save_format.h"
#include "host/save/save_restore.h"
#include "host/services/api_frame.h"

namespace {

/// The shortest digits that read back as the same number.
template <class Number>
void AppendNumber(std::string& text, Number value) {
  // The longest double, such as -1.7976931348623157e+308, takes 24 characters, so to_chars has
  // room enough.
  char digits[32];
  text.append(digits, std::to_chars(std::begin(digits), std::end(digits), value).ptr);
}

std::string Header(int records, int listed) {
  std::string header(kSaveFileStart);
  for (const int number : {get_save_version_number(), records, listed}) AppendNumber(header += ' ', number);
  return header + '\n';
}

std::string SavedText(const ENTITY_LIST& entities) {
  ENTITY_LIST saved;
  for (ENTITY* entity : entities) {
    check_entity(entity);
    if (entity->savable()) saved.add(entity);
  }
  // Taken before any record is written, as entities reached through pointers join the list behind
  // these.
  const int listed = saved.count();
  SaveWriter writer(saved);
  // The count is read afresh at each step, since save may lengthen the list.
  for (int i = 0; i < saved.count(); ++i) saved[i]->save(writer);
  return Header(saved.count(), listed).append(writer.text()).append(kSaveFileEnd) + '\n';
}

}  // namespace

void SaveWriter::write_id_level(const restore_def& type) {
  text_ += type.name();
  if (!type.parent()) return;
  text_ += kTypeSeparator;
  write_id_level(*type.parent());
}

void SaveWriter::end_record() { text_.append(" ").append(kRecordEnd).append("\n"); }

void SaveWriter::write_int(int value) { AppendNumber(text_ += ' ', value); }

void SaveWriter::write_real(double value) {
  // The reader refuses such numbers, so they must not get into a file.
  if (!std::isfinite(value)) sys_error(ApiError::kBadGeometry);
  AppendNumber(text_ += ' ', value);
}

void SaveWriter::write_ptr(ENTITY* entity) {
  // A pointer to a lost or unsavable entity is written as null, "$-1".
  const bool saved = entity && !entity->is_lost() && entity->savable();
  text_ += {' ', kPointerMark};
  AppendNumber(text_, saved ? saved_.add(entity) : kNullRecord);
}

void SaveWriter::word(std::string& value) {
  // Spaces and line ends separate words and records, and an empty word could not be read back.
  if (value.empty() || value.find_first_of(" \r\n") != std::string::npos) sys_error(ApiError::kFailed);
  text_.append(" ").append(value);
}

ENTITY* SaveWriter::link(ENTITY* target, Link kind) {
  write_ptr(kind == Link::kUnsavedReference ? nullptr : target);
  return target;
}

void ENTITY::save(SaveWriter& writer) const {
  writer.write_id_level(type());
  const_cast<ENTITY*>(this)->visit_fields(writer);  // This pass changes no field.
  writer.end_record();
}

outcome api_save_entity_list(const ENTITY_LIST& entities, std::string& text) {
  std::string written;
  outcome result = InApiFrame([&] { written = SavedText(entities); });
  if (result.ok()) text = std::move(written);
  return result;
}
