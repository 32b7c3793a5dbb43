/*
 * Builds a Scheme script as one growing text, in which the typed writers format a value and hand
 * it to a single routine that appends a define form. Entities are not written out: each is added
 * to a list, and the script refers to it by its index there. The same list is what gets saved, so
 * script and saved entities must come from the same journal. A depth counter lets nested calls
 * share the block of the outermost one.
 */
#include "host/journal/journal.h"

#include <charconv>
#include <cmath>

#include "host/entity/entity.h"
#include "host/save/save_restore.h"

namespace {

std::string Join(std::initializer_list<double> numbers) {
  std::string text;
  for (const double number : numbers) text.append(text.empty() ? "" : " ").append(journal_real(number));
  return text;
}

std::string VersionText(const TolmVersion& version) {
  return std::to_string(version.major) + '.' + std::to_string(version.minor) + '.' + std::to_string(version.point);
}

}  // namespace

std::string journal_real(double value) {
  // Infinities and NaN are handled first because to_chars would write them as "inf" and "nan",
  // without the sign and ".0" used here.
  if (std::isnan(value)) return "+nan.0";
  if (std::isinf(value)) return value > 0 ? "+inf.0" : "-inf.0";
  // Room for the longest shortest form of a double, such as -2.2250738585072014e-308.
  std::string digits(32, '\0');
  // to_chars writes no terminator; its end pointer tells how many of the 32 characters to keep.
  digits.resize(std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr - digits.data());
  return digits;
}

bool TolmOptions::journal_on() const { return journal_ && journal_->is_on(); }

outcome TolmJournal::save_entities(std::string& text) const { return api_save_entity_list(saved_, text); }

void TolmJournal::begin_api_journal(std::string_view apiName, int topLevel) {
  // The depth rises whatever topLevel is, so a call nested in one with topLevel 0 writes no
  // heading either.
  if (depth_++ == 0 && topLevel) text_.append(";; ").append(apiName).append("\n");
}

void TolmJournal::end_api_journal() {
  if (depth_ > 0) --depth_;
  if (depth_ == 0) text_ += '\n';
}

void TolmJournal::write_ENTITY_LIST(std::string_view name, const ENTITY_LIST& entities) {
  // An empty list becomes "(list)".
  std::string value = "(list";
  for (ENTITY* entity : entities) value.append(" ").append(reference(entity));
  define(name, value + ')');
}

void TolmJournal::write_ENTITY(std::string_view name, ENTITY* entity) { define(name, reference(entity)); }

void TolmJournal::write_int(std::string_view name, int value) { define(name, std::to_string(value)); }

void TolmJournal::write_float(std::string_view name, double value) { define(name, journal_real(value)); }

void TolmJournal::write_position(std::string_view name, const NOXposition& p) {
  define(name, "(position " + Join({p.x(), p.y(), p.z()}) + ')');
}

void TolmJournal::write_vector(std::string_view name, const NOXvector& v) {
  define(name, "(gvector " + Join({v.x(), v.y(), v.z()}) + ')');
}

void TolmJournal::write_transform(std::string_view name, const NOXtransf* transform) {
  // A default NOXtransf supplies the numbers for null, so the form has 13 numbers either way: the
  // matrix row by row, the translation, then the scaling.
  const NOXtransf t = transform ? *transform : NOXtransf();
  const NOXmatrix& m = t.affine();
  const NOXvector& v = t.translation();
  define(name,
         "(transform:affine " +
             Join({m.element(0, 0), m.element(0, 1), m.element(0, 2), m.element(1, 0), m.element(1, 1), m.element(1, 2),
                   m.element(2, 0), m.element(2, 1), m.element(2, 2), v.x(), v.y(), v.z(), t.scaling()}) +
             ')');
}

void TolmJournal::write_logical(std::string_view name, bool value) { define(name, value ? "#t" : "#f"); }

std::string TolmJournal::write_tolm_options_nd(const TolmOptions* options) {
  // Without a version nothing is defined, and the empty result keeps the caller from naming a
  // variable that does not exist.
  if (!options || !options->version()) return "";
  define("tolmopts", "(tolm:options \"version\" \"" + VersionText(*options->version()) + "\")");
  return "tolmopts";
}

void TolmJournal::write(std::string_view text) { text_ += text; }

void TolmJournal::define(std::string_view name, std::string_view value) {
  text_.append("(define ").append(name).append(" ").append(value).append(")\n");
}

std::string TolmJournal::reference(ENTITY* entity) {
  // Null and lost entities return before the add, so they take no number and leave later indices
  // unchanged.
  if (!entity || entity->is_lost()) return "#f";
  return "(list-ref (part:entities) " + std::to_string(saved_.add(entity)) + ')';
}
