/*
 * Restores entities from saved text in two passes. FileReader reads the header, then makes an
 * entity of the named type for each record and sets the rest of the line aside. Once they all
 * exist, each reads its fields through a RecordReader, so a pointer may lead to a later record.
 * Consistency checks, fix-ups and the handing over of the listed entities follow in that order.
 * The lines set aside are views into the caller's text, which must stay in place throughout.
 */
#include <algorithm>
#include <charconv>

#include "host/entity/entity_fields.h"
#include "host/save/save_format.h"
#include "host/save/save_restore.h"
#include "host/services/api_frame.h"

namespace {

void RequireIntact(bool intact) {
  if (!intact) sys_error(ApiError::kFileCorrupt);
}

/// Takes the text up to the separator, or all of it, off the front.
std::string_view TakeUpTo(char separator, std::string_view& text) {
  const std::string_view taken = text.substr(0, text.find(separator));
  // Without a separator the whole text is taken, and the minimum stops the removal at its end: "ab
  // cd" yields "ab" and leaves "cd", which then yields "cd" and leaves nothing.
  text.remove_prefix(std::min(taken.size() + 1, text.size()));
  return taken;
}

std::string_view TakeLine(std::string_view& text) {
  // The last line needs its newline too, so a text cut off within a line is not taken for a
  // complete one.
  if (text.find('\n') == std::string_view::npos) sys_error(ApiError::kFileTruncated);
  const std::string_view line = TakeUpTo('\n', text);
  return line.substr(0, line.size() - line.ends_with('\r'));
}

template <class Number>
Number ParseNumber(std::string_view word) {
  Number value{};
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  // The number must fill the word: "12x" stops early and fails, as do an empty word and a value
  // out of range.
  RequireIntact(error == std::errc() && end == word.data() + word.size());
  return value;
}

/// The type with this path of names, which begins with its own and ends with the root's.
const restore_def& TypeNamed(std::string_view path) {
  const auto takeLastName = [&path] {
    // At the last name there is no separator: npos + 1 wraps to 0, so the name is all that is
    // left, and the emptied path ends the loop below.
    const std::size_t separator = path.rfind(kTypeSeparator);
    const std::string_view name = path.substr(separator + 1);
    path = path.substr(0, separator == std::string_view::npos ? 0 : separator);
    return name;
  };
  // The walk goes down from the root: "b-a-entity" finds entity, then its subclass a, then b below
  // that. A type name therefore cannot contain the separator.
  const restore_def* type = takeLastName() == ENTITY::definition.name() ? &ENTITY::definition : nullptr;
  while (type && !path.empty()) type = type->find_subclass(takeLastName());
  if (!type) sys_error(ApiError::kUnknownEntityType);
  return *type;
}

/// Reads the fields of one record. All the file's entities exist by then, so pointers need no later fixing.
class RecordReader final : public EntityFields {
 public:
  RecordReader(std::string_view fields, const std::vector<ENTITY*>& entities)
      : EntityFields(Pass::kRestore), rest_(fields), entities_(entities) {}

  void integer(int& value) override { value = read_int(); }
  void real(double& value) override { value = read_real(); }
  void word(std::string& value) override { value = read_word(); }

  void count(int& value, int valuesPerItem) override {
    const int read = read_int();
    // Each word left has one space after it, so the spaces count the words. With 12 left and 3
    // values per item, a count of 4 passes and 5 fails, before a corrupt count can reach the
    // entity.
    const auto wordsLeft = std::count(rest_.begin(), rest_.end(), ' ');
    RequireIntact(read >= 0 && read <= wordsLeft / valuesPerItem);
    value = read;
  }

 private:
  std::string_view read_word() {
    const std::string_view word = TakeUpTo(' ', rest_);
    // Two spaces in a row or a record that has run out give an empty word. Refusing it here also
    // lets read_ptr look at the first character.
    RequireIntact(!word.empty());
    return word;
  }

  int read_int() { return ParseNumber<int>(read_word()); }

  double read_real() {
    const double value = ParseNumber<double>(read_word());
    // from_chars accepts "inf" and "nan", so parsing alone does not keep them out.
    RequireIntact(std::isfinite(value));
    return value;
  }

  ENTITY* read_ptr() {
    const std::string_view word = read_word();
    RequireIntact(word.front() == kPointerMark);
    const int record = ParseNumber<int>(word.substr(1));
    // With 3 entities, "$-1" to "$2" pass.
    RequireIntact(record >= kNullRecord && record < std::ssize(entities_));
    return record == kNullRecord ? nullptr : entities_[record];
  }

  ENTITY* link(ENTITY*, Link) override { return read_ptr(); }

  std::string_view rest_;  ///< Every word in it is followed by a space.
  const std::vector<ENTITY*>& entities_;
};

/// Restores one file, whose version is the restore version for as long as this lives.
class FileReader {
 public:
  explicit FileReader(std::string_view text) : rest_(text) {}
  FileReader(const FileReader&) = delete;
  FileReader& operator=(const FileReader&) = delete;
  // Puts back the version that was in force at construction, before ReadHeader set the file's own.
  ~FileReader() { set_restore_version_number(outerVersion_); }

  void Restore(ENTITY_LIST& listed) {
    ReadHeader();
    for (int i = 0; i < recordCount_; ++i) MakeEntity(TakeLine(rest_));
    // A record count that is too low meets a record here instead of the end line; one that is too
    // high takes the end line for a record, which fails for want of its "#".
    RequireIntact(TakeLine(rest_) == kSaveFileEnd && rest_.empty());
    ReadFields();
    // Every entity is checked before the first is fixed up, so no fix-up runs while another entity
    // may be inconsistent.
    for (const ENTITY* entity : entities_) RequireIntact(entity->is_consistent());
    for (ENTITY* entity : entities_) entity->fix_common();
    for (int i = 0; i < listedCount_; ++i) listed.add(entities_[i]);
  }

 private:
  void ReadHeader() {
    std::string_view header = TakeLine(rest_);
    RequireIntact(TakeUpTo(' ', header) == kSaveFileStart);
    const int version = ParseNumber<int>(TakeUpTo(' ', header));
    recordCount_ = ParseNumber<int>(TakeUpTo(' ', header));
    listedCount_ = ParseNumber<int>(header);
    // The two tests of the listed count also rule out a negative record count, and keep Restore's
    // last loop within the entities.
    RequireIntact(version > 0 && listedCount_ >= 0 && listedCount_ <= recordCount_);
    set_restore_version_number(version);
  }

  void MakeEntity(std::string_view record) {
    RequireIntact(record.ends_with(kRecordEnd));
    record.remove_suffix(kRecordEnd.size());
    // The space before the mark stays on: "a-entity 5 7 #" leaves "5 7 " as fields, so that the
    // last word has its space as RecordReader expects.
    RequireIntact(record.ends_with(' '));
    entities_.push_back(TypeNamed(TakeUpTo(' ', record)).make());
    fields_.push_back(record);
  }

  void ReadFields() {
    for (std::size_t i = 0; i < entities_.size(); ++i) {
      RecordReader reader(fields_[i], entities_);
      entities_[i]->visit_fields(reader);
    }
  }

  const int outerVersion_ = get_restore_version_number();
  std::string_view rest_;
  int recordCount_ = 0;
  int listedCount_ = 0;
  std::vector<ENTITY*> entities_;
  std::vector<std::string_view> fields_;
};

}  // namespace

outcome api_restore_entity_list(std::string_view text, ENTITY_LIST& entities) {
  return AppendInApiFrame(nullptr, entities, [&](ENTITY_LIST& made) { FileReader(text).Restore(made); });
}
