#pragma once

#include "PublicInterfaces/tavik_options.h"
#include "binding/results/result_entities.h"
#include "host/journal/journal.h"

class FACE;

/// The library's Scheme commands in the kernel's journal. It works on a copy of a journal and hands the state back to
/// that journal when it dies, so that a failing write leaves the journal as it was only up to the failing line.
class TAvikJournal : public TolmJournal {
 public:
  TAvikJournal() = default;
  explicit TAvikJournal(TolmJournal& outer) : TolmJournal(outer), outer_(&outer) {}
  TAvikJournal(const TAvikJournal&) = delete;
  TAvikJournal& operator=(const TAvikJournal&) = delete;
  ~TAvikJournal() override;

  void write_compute(const ENTITY_LIST& bodies, const ViewRequest& view, const tavik_options* options,
                     const TolmOptions* tolmOptions);
  /// `occurrences` holds `qiv_body_occurrence*`.
  void write_compute_occurrences(const VOID_LIST& occurrences, const ViewRequest& view, const tavik_options* options,
                                 const TolmOptions* tolmOptions);
  void write_clean(const ENTITY_LIST& bodies, int token, const TolmOptions* tolmOptions);
  void write_retrieve(const ENTITY_LIST& bodies, int token, const TolmOptions* tolmOptions);
  void write_hatch(FACE* face, const NOXvector& normal, double spacing, const NOXposition& start,
                   const TolmOptions* tolmOptions);
  void write_display_hatch(FACE* face, const NOXvector& normal, double spacing, const NOXposition& start,
                           const ENTITY_LIST& bodies, const ViewRequest& view, const tavik_options* options,
                           const TolmOptions* tolmOptions);

  /// "eye", "target" and "persp", and the commands that set the view from them.
  void write_view(const ViewRequest& view);
  /// Defines "tavik_options" with the fields that differ from the defaults.
  void write_options(const tavik_options& options);
  /// Defines "body_list", a transform "trans_i_j" for placement j of occurrence i, and "occ_list".
  void write_occurrence_list(const VOID_LIST& occurrences);

 private:
  TolmJournal* outer_ = nullptr;
};

/// Each writes one call of the function that calls it into the journal of `tolmOptions`, which must be on.
/// The occurrence form raises `ApiError::kNullEntity` for a null occurrence, and then writes nothing.
void tavik_journal_compute(const ENTITY_LIST& bodies, const ViewRequest& view, const tavik_options* options,
                           const TolmOptions& tolmOptions);
void tavik_journal_compute_occurrences(const VOID_LIST& occurrences, const ViewRequest& view,
                                       const tavik_options* options, const TolmOptions& tolmOptions);
void tavik_journal_clean(const ENTITY_LIST& bodies, int token, const TolmOptions& tolmOptions);
void tavik_journal_retrieve(const ENTITY_LIST& bodies, int token, const TolmOptions& tolmOptions);
void tavik_journal_hatch(FACE* face, const NOXvector& normal, double spacing, const NOXposition& start,
                         const TolmOptions& tolmOptions);
void tavik_journal_display_hatch(FACE* face, const NOXvector& normal, double spacing, const NOXposition& start,
                                 const ENTITY_LIST& bodies, const ViewRequest& view, const tavik_options* options,
                                 const TolmOptions& tolmOptions);
