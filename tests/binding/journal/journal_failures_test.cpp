/*
 * Checks what the journal of the computation holds when calls fail. Each case runs a failing call
 * with a fresh journal, compares its error and the text written, then makes a good call on the
 * same journal, whose text must begin with a header of its own.
 */
#include <gmock/gmock.h>

#include "binding/journal/tavik_journal.h"
#include "host/topology/queries.h"
#include "tests/binding/api/results.h"
#include "tests/support/gallery.h"

namespace {

constexpr View kView{{100, -250.5, 300}, {0, 0, 0.5}, false};

/// Options whose journal is on, and which write it into `journal`.
struct Journaled {
  // The options point at the journal in the same object, so a copy would still write into the
  // original's journal. The journal is declared first and therefore outlives the options on
  // destruction.
  Journaled() { options.set_journal(&journal); }

  TolmJournal journal;
  TolmOptions options;
};

template <class List>
outcome Compute(const List& list, Journaled& journaled) {
  ENTITY_LIST results;
  return api_tavik_compute(list, 3, kView.eye, kView.target, kView.perspective, results, nullptr, &journaled.options);
}

// A failing call reaches the caller as its outcome, with or without a journal, and the journal holds whole calls only:
// the next call begins a call of its own.
TEST(JournalOfFailingCalls, EndsInTheCallsOutcome) {
  BODY* const box = LoadBody("box");
  const int noBodies = tavik_error_number(TavikMessage::kNoBodiesFound);
  const int null = api_error_number(ApiError::kNullEntity);
  qiv_body_occurrence unplaced(box, {});
  const std::string unplacedText = "(define occ_list (list \n(cons (list-ref body_list 0)  (list ) )  ) )\n";
  const std::string lumpText = "(define body_list (list (list-ref (part:entities) 0)))\n";

  struct Case {
    const char* name;
    std::function<outcome(Journaled&)> call;
    int error;
    std::string written;  // Empty for none.
  };
  const Case kCases[] = {
      {"a null occurrence", [](Journaled& j) { return Compute(VOID_LIST{nullptr}, j); }, null, ""},
      {"a null among occurrences",
       [&](Journaled& j) {
         // The first occurrence alone would give the error for no bodies. With a null after it,
         // the null error wins and nothing is written, not even the valid part.
         return Compute(VOID_LIST{&unplaced, nullptr}, j);
       },
       null, ""},
      {"an occurrence without placements", [&](Journaled& j) { return Compute(VOID_LIST{&unplaced}, j); }, noBodies,
       unplacedText},
      {"a list without bodies", [&](Journaled& j) { return Compute(ENTITY_LIST{box->lump()}, j); }, noBodies, lumpText},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Journaled journaled;
    EXPECT_EQ(c.call(journaled).error_number(), c.error);
    if (c.written.empty()) {
      EXPECT_EQ(journaled.journal.text(), "");
    } else {
      EXPECT_THAT(journaled.journal.text(), testing::StartsWith(";; api_tavik_compute\n"));
      EXPECT_THAT(journaled.journal.text(), testing::HasSubstr(c.written));
      EXPECT_THAT(journaled.journal.text(), testing::EndsWith(";\n"));
    }
    // Marks the end of the failing call's text. Where nothing was written this is 0, and the good
    // call must open the journal.
    const std::size_t before = journaled.journal.text().size();
    ASSERT_TRUE(Compute(ENTITY_LIST{box}, journaled).ok());
    EXPECT_THAT(journaled.journal.text().substr(before), testing::StartsWith(";; api_tavik_compute\n"));
  }
}

}  // namespace
