#pragma once

#include <string>
#include <string_view>

#include "host/math/transf.h"
#include "host/math/vector.h"
#include "host/services/lists.h"
#include "host/services/outcome.h"
#include "host/services/versions.h"

/// The text of a real number for a Scheme reader, which reads it back as the same double: the shortest such digits,
/// or "+inf.0", "-inf.0" and "+nan.0".
std::string journal_real(double value);

/// A Scheme script that replays the `api_` calls made while it is on, one block for each call.
///
/// Each writer defines one variable. An entity is written as the place at which the journal saved it:
/// `(list-ref (part:entities) k)` is the k-th entity saved, counting from 0, of the part that the text of
/// `save_entities` restores. An entity saved before keeps its number. A null or lost entity is written as `#f`.
///
/// A journal is a value: copies share nothing, and assignment hands the whole state over.
class TolmJournal {
 public:
  TolmJournal() = default;
  TolmJournal(const TolmJournal&) = default;
  TolmJournal& operator=(const TolmJournal&) = default;
  virtual ~TolmJournal() = default;

  bool is_on() const { return on_; }
  void set_on(bool on) { on_ = on; }

  /// All that has been written.
  const std::string& text() const { return text_; }
  /// The number of entities saved so far, which the next new one gets.
  int save_number() const { return saved_.count(); }
  /// The saved entities, in their order, as a save text. Fails like `api_save_entity_list`.
  outcome save_entities(std::string& text) const;

  /// Brackets the text of one call. Only the outermost pair of nested calls writes its marks.
  void begin_api_journal(std::string_view apiName, int topLevel);
  void end_api_journal();

  void write_ENTITY_LIST(std::string_view name, const ENTITY_LIST& entities);
  void write_ENTITY(std::string_view name, ENTITY* entity);
  void write_int(std::string_view name, int value);
  void write_float(std::string_view name, double value);
  void write_position(std::string_view name, const NOXposition& position);
  void write_vector(std::string_view name, const NOXvector& vector);
  /// Null stands for the identity.
  void write_transform(std::string_view name, const NOXtransf* transform);
  void write_logical(std::string_view name, bool value);
  /// Defines the variable "tolmopts" when the options carry a version, and answers the text that names them for a
  /// call: "tolmopts", or an empty text when there is nothing to say.
  std::string write_tolm_options_nd(const TolmOptions* options);
  /// Appends Scheme text as it is.
  void write(std::string_view text);

 private:
  void define(std::string_view name, std::string_view value);
  std::string reference(ENTITY* entity);

  bool on_ = true;
  int depth_ = 0;
  std::string text_;
  ENTITY_LIST saved_;
};
