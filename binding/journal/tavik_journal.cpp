/*
 * Turns calls of the library into Scheme text in the kernel's journal, from which they can be
 * replayed. Each tavik_journal_ function hands a lambda to Journal, which picks the target
 * journal, begins the call, runs one write_ method of the writer and ends the call. The write_
 * methods define names first and then write the command that uses them, so definitions must stay
 * ahead of their command. State travels by copy: the writer starts from the target journal's state
 * and gives it back in its destructor.
 */
#include "binding/journal/tavik_journal.h"

#include "PublicInterfaces/qiv_body_occurrence.h"
#include "host/services/messages.h"
#include "host/topology/queries.h"

namespace {

/// Writes one call under `apiName` into the journal of the options, or else into a journal of its own.
template <class Write>
void Journal(const TolmOptions& tolmOptions, const char* apiName, Write&& write) {
  // Declared ahead of the writer so that it dies after it: the writer's destructor assigns its
  // state back to the journal it was built on, which is this one when the options have none.
  TolmJournal fallback;
  TAvikJournal journal(tolmOptions.get_journal() ? *tolmOptions.get_journal() : fallback);
  journal.begin_api_journal(apiName, 1);
  // When this raises, end_api_journal is not reached and the call stays open in the journal. Input
  // that can be refused is therefore best refused before Journal is entered.
  write(journal);
  journal.end_api_journal();
}

/// The text that names the options in a call: the variable, or nothing.
const char* OptionsName(const tavik_options* options) { return options ? "tavik_options" : ""; }

// The quotes belong to the result, because write_options puts the value into the Scheme text as it
// stands. A style other than dashed or colored becomes an empty Scheme string.
std::string StyleText(tavik_hidden_line_style style) {
  switch (style) {
    case tavik_hidden_line_style::kDashed:
      return "\"dashed\"";
    case tavik_hidden_line_style::kColored:
      return "\"colored\"";
    default:
      return "\"\"";
  }
}

// Any value but 0 counts as true, so 2 gives #t as 1 does.
const char* LogicalText(int value) { return value != 0 ? "#t" : "#f"; }

/// The entity of an occurrence is drawn when it is a body or a face.
bool IsDrawn(const qiv_body_occurrence& occurrence) { return is_BODY(occurrence.body()) || is_FACE(occurrence.body()); }

// The list holds untyped pointers, so the cast is unchecked and a null entry must be refused
// before this is called, as tavik_journal_compute_occurrences does.
const qiv_body_occurrence& OccurrenceAt(const VOID_LIST& occurrences, int i) {
  return *static_cast<const qiv_body_occurrence*>(occurrences[i]);
}

// The loop that defines the transforms and the one that refers to them both take their names from
// here, so they agree. The underscore between the numbers keeps pairs apart: (1, 11) gives
// trans_1_11 and (11, 1) gives trans_11_1.
std::string TransformName(int occurrence, int placement) {
  return "trans_" + std::to_string(occurrence) + '_' + std::to_string(placement);
}

}  // namespace

// The assignment copies only the TolmJournal part, and it also runs while an error unwinds the
// stack. The outer journal must outlive this object. A default-constructed writer has no outer
// journal, and its state is dropped.
TAvikJournal::~TAvikJournal() {
  if (outer_) *outer_ = *this;
}

void TAvikJournal::write_compute(const ENTITY_LIST& bodies, const ViewRequest& view, const tavik_options* options,
                                 const TolmOptions* tolmOptions) {
  write_ENTITY_LIST("body_list", bodies);
  // The definition is written under the same condition under which OptionsName gives the
  // variable's name, so the command never names options that were not defined for it.
  if (options) write_options(*options);
  write_int("token", view.token);
  write_view(view);
  const std::string tolm = write_tolm_options_nd(tolmOptions);
  write("(define tavikData (tavik:compute body_list token " + std::string(OptionsName(options)) + " " + tolm + "))\n");
  // A semicolon starts a comment in Scheme, so this is no command of its own.
  write(";");
}

void TAvikJournal::write_compute_occurrences(const VOID_LIST& occurrences, const ViewRequest& view,
                                             const tavik_options* options, const TolmOptions* tolmOptions) {
  write_occurrence_list(occurrences);
  if (options) write_options(*options);
  write_int("token", view.token);
  write_view(view);
  const std::string tolm = write_tolm_options_nd(tolmOptions);
  write("(define tavikData (tavik:compute occ_list token " + std::string(OptionsName(options)) + " " + tolm + "))\n");
  write(";");
}

void TAvikJournal::write_clean(const ENTITY_LIST& bodies, int token, const TolmOptions* tolmOptions) {
  write_ENTITY_LIST("body_list", bodies);
  write_int("token", token);
  write("(tavik:clean body_list token " + write_tolm_options_nd(tolmOptions) + " )\n");
}

void TAvikJournal::write_retrieve(const ENTITY_LIST& bodies, int token, const TolmOptions* tolmOptions) {
  write_ENTITY_LIST("body_list", bodies);
  write_int("token", token);
  write("(define tavik_data (tavik:retrieve body_list token " + write_tolm_options_nd(tolmOptions) + " ))\n");
  write("(tavik:draw  tavik_data)\n");
}

void TAvikJournal::write_hatch(FACE* face, const NOXvector& normal, double spacing, const NOXposition& start,
                               const TolmOptions* tolmOptions) {
  write_ENTITY("face", face);
  write_vector("hatchnorm", normal);
  write_float("spacing", spacing);
  write_position("hatch_start_point", start);
  write("(face:hatch face hatchnorm spacing hatch_start_point " + write_tolm_options_nd(tolmOptions) + ")\n");
}

void TAvikJournal::write_display_hatch(FACE* face, const NOXvector& normal, double spacing, const NOXposition& start,
                                       const ENTITY_LIST& bodies, const ViewRequest& view, const tavik_options* options,
                                       const TolmOptions* tolmOptions) {
  write_vector("hatchnorm", normal);
  write_float("spacing", spacing);
  write_position("hatch_start_point", start);
  write_ENTITY_LIST("body_list", bodies);
  // A face of a listed body is written as that body's face, so that the replay hatches the body it draws.
  ENTITY* const owner = face ? get_owner(face) : nullptr;
  // An index of -1 stands for a null face, a face without an owner and an owner that is not in the
  // list.
  const int ownerIndex = owner ? bodies.lookup(owner) : -1;
  if (ownerIndex >= 0) {
    ENTITY_LIST faces;
    get_faces(owner, faces);
    // The replay finds the face by position alone, so get_faces must list the faces in the order
    // that entity:faces gives. For body 0 and face 2 the text is (define face (list-ref
    // (entity:faces (list-ref (part:entities) 0) )2)).
    write("(define face (list-ref (entity:faces (list-ref (part:entities) " + std::to_string(ownerIndex) + ") )" +
          std::to_string(faces.lookup(face)) + "))\n");
  } else {
    write_ENTITY("face", face);
  }
  if (options) write_options(*options);
  write_view(view);
  const std::string tolm = write_tolm_options_nd(tolmOptions);
  write("(face:display-hatch face hatchnorm spacing hatch_start_point body_list " + std::string(OptionsName(options)) +
        " " + tolm + ")\n");
}

void TAvikJournal::write_view(const ViewRequest& view) {
  write_position("eye", view.eye);
  write_position("target", view.target);
  write_logical("persp", view.perspective != 0);
  // These commands read the three names defined just above, so they must follow them.
  write("(view:set-eye eye)\n");
  write("(view:set-target target)\n");
  write("(view:set-perspective persp)\n");
}

// Fields are compared with a default-constructed object, and equal ones are left out. When none
// differs, the variable is still defined, with an empty argument list, because the command names
// it whenever options are given. A field added to tavik_options needs its own comparison here, or
// a changed value is missing from the journal.
void TAvikJournal::write_options(const tavik_options& options) {
  const tavik_options defaults;
  std::string text = "(define tavik_options (tavik:options\n";
  // Only the field name is quoted here; a value that must be a Scheme string brings its own
  // quotes.
  const auto line = [&](const char* field, const std::string& value) {
    text.append("\"").append(field).append("\" ").append(value).append("\n");
  };
  if (options.get_hidden_line_style() != defaults.get_hidden_line_style()) {
    line("hidden_line_style", StyleText(options.get_hidden_line_style()));
  }
  if (options.get_sag_resolution() != defaults.get_sag_resolution()) {
    line("sag_resolution", journal_real(options.get_sag_resolution()));
  }
  if (options.get_resolution() != defaults.get_resolution()) {
    line("resolution", journal_real(options.get_resolution()));
  }
  if (options.get_self_calibrate() != defaults.get_self_calibrate()) {
    line("self_calibrate", LogicalText(options.get_self_calibrate()));
  }
  if (options.get_use_approx_surface() != defaults.get_use_approx_surface()) {
    line("use_approx_surface", LogicalText(options.get_use_approx_surface()));
  }
  write(text + "))\n");
}

void TAvikJournal::write_occurrence_list(const VOID_LIST& occurrences) {
  // Read before the body list is written, so that the indexes below start from the number as it
  // stood on entry.
  const int saved = save_number();
  ENTITY_LIST bodies;
  for (int i = 0; i < occurrences.count(); ++i) bodies.add(OccurrenceAt(occurrences, i).body());
  write_ENTITY_LIST("body_list", bodies);
  for (int i = 0; i < occurrences.count(); ++i) {
    const qiv_body_occurrence& occurrence = OccurrenceAt(occurrences, i);
    // An occurrence that is not drawn gets no transforms here. The second loop still gives it an
    // entry, with an empty list of placements, so its place in occ_list is kept.
    if (!IsDrawn(occurrence)) continue;
    for (int j = 0; j < occurrence.trans().count(); ++j) {
      write_transform(TransformName(i, j), static_cast<const NOXtransf*>(occurrence.trans()[j]));
    }
  }
  // Each entry pairs a body with its placements. With a saved number of 0, a drawn occurrence 0
  // with two placements adds (cons (list-ref body_list 0)  (list  trans_0_0  trans_0_1 ) ).
  std::string text = "(define occ_list (list \n";
  for (int i = 0; i < occurrences.count(); ++i) {
    const qiv_body_occurrence& occurrence = OccurrenceAt(occurrences, i);
    text += "(cons (list-ref body_list " + std::to_string(i + saved) + ")  (list ";
    if (IsDrawn(occurrence)) {
      for (int j = 0; j < occurrence.trans().count(); ++j) text += " " + TransformName(i, j) + " ";
    }
    text += ") ) ";
  }
  write(text + " ) )\n" + "(tavik:compute occ_list)\n");
}

void tavik_journal_compute(const ENTITY_LIST& bodies, const ViewRequest& view, const tavik_options* options,
                           const TolmOptions& tolmOptions) {
  Journal(tolmOptions, "api_tavik_compute",
          [&](TAvikJournal& journal) { journal.write_compute(bodies, view, options, &tolmOptions); });
}

void tavik_journal_compute_occurrences(const VOID_LIST& occurrences, const ViewRequest& view,
                                       const tavik_options* options, const TolmOptions& tolmOptions) {
  // A call that cannot be replayed is not begun: an unfinished call would leave the journal inside it.
  for (const void* occurrence : occurrences) {
    if (!occurrence) sys_error(ApiError::kNullEntity);
  }
  // Both compute forms are journaled under the same function name; the command inside tells them
  // apart, by body_list or occ_list.
  Journal(tolmOptions, "api_tavik_compute",
          [&](TAvikJournal& journal) { journal.write_compute_occurrences(occurrences, view, options, &tolmOptions); });
}

void tavik_journal_clean(const ENTITY_LIST& bodies, int token, const TolmOptions& tolmOptions) {
  Journal(tolmOptions, "api_tavik_clean",
          [&](TAvikJournal& journal) { journal.write_clean(bodies, token, &tolmOptions); });
}

void tavik_journal_retrieve(const ENTITY_LIST& bodies, int token, const TolmOptions& tolmOptions) {
  Journal(tolmOptions, "api_tavik_retrieve",
          [&](TAvikJournal& journal) { journal.write_retrieve(bodies, token, &tolmOptions); });
}

void tavik_journal_hatch(FACE* face, const NOXvector& normal, double spacing, const NOXposition& start,
                         const TolmOptions& tolmOptions) {
  Journal(tolmOptions, "api_create_hatch_lines",
          [&](TAvikJournal& journal) { journal.write_hatch(face, normal, spacing, start, &tolmOptions); });
}

void tavik_journal_display_hatch(FACE* face, const NOXvector& normal, double spacing, const NOXposition& start,
                                 const ENTITY_LIST& bodies, const ViewRequest& view, const tavik_options* options,
                                 const TolmOptions& tolmOptions) {
  Journal(tolmOptions, "api_display_hatch_lines", [&](TAvikJournal& journal) {
    journal.write_display_hatch(face, normal, spacing, start, bodies, view, options, &tolmOptions);
  });
}
