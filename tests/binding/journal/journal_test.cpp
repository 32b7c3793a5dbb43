/*
 * Calls the hidden-line API, and in places the journal writers directly, with a journal attached
 * to the kernel options, and compares the Scheme-like text with exact strings. Successive calls
 * append their blocks to the same journal, so a check after a second call looks only at the end of
 * the text or expects both blocks. Bodies and faces are named by their place in the list of
 * entities the journal has saved, so the order in which a test first passes them decides the
 * numbers it expects. The view of the computations comes from kView, and kViewText is the text
 * that view must produce.
 */
#include "host/journal/journal.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <limits>
#include <numbers>

#include "binding/journal/tavik_journal.h"
#include "host/geometry/analytic_surfaces.h"
#include "host/topology/queries.h"
#include "tests/binding/api/results.h"
#include "tests/support/gallery.h"

namespace {

/// Options whose journal is on, and which write it into `journal`.
struct Journaled {
  // The options are given the address of the sibling member, so the struct has to stay in place
  // while API calls use it.
  Journaled() { options.set_journal(&journal); }

  // Declared before the options, so it is destroyed after them and outlives the pointer they were
  // given.
  TolmJournal journal;
  TolmOptions options;
};

// The fractions -250.5 and 0.5 are exact in binary, so the expected text contains no rounding.
constexpr View kView{{100, -250.5, 300}, {0, 0, 0.5}, true};
// Has to be kept in step with kView: its eye becomes the position 100 -250.5 300, and its true
// becomes #t.
constexpr const char* kViewText =
    "(define eye (position 100 -250.5 300))\n"
    "(define target (position 0 0 0.5))\n"
    "(define persp #t)\n"
    "(view:set-eye eye)\n"
    "(view:set-target target)\n"
    "(view:set-perspective persp)\n";

TEST(Journal, RealsReadBackAsTheSameDouble) {
  // Values that need many digits or lie at the ends of the range. 0.1 + 0.2, for example, is
  // 0.30000000000000004, the next double above 0.3, so a writer that stopped at 15 or 16 digits
  // would read back as a different number.
  constexpr double kCases[] = {0.1 + 0.2,
                               1.0 / 3,
                               -2.5e-300,
                               std::numeric_limits<double>::max(),
                               std::numeric_limits<double>::denorm_min(),
                               -std::numeric_limits<double>::min(),
                               std::numbers::pi * 1e17,
                               0};
  for (const double value : kCases) {
    const std::string text = journal_real(value);
    // The comparison is exact, so a single lost bit fails. NaN cannot be tested this way because
    // it is not equal to itself; it is compared as text below.
    EXPECT_EQ(std::strtod(text.c_str(), nullptr), value) << text;
  }
  // Values without decimal digits are written as Scheme literals, which carry a sign even when the
  // value is positive.
  EXPECT_EQ(journal_real(std::numeric_limits<double>::infinity()), "+inf.0");
  EXPECT_EQ(journal_real(-std::numeric_limits<double>::infinity()), "-inf.0");
  EXPECT_EQ(journal_real(std::numeric_limits<double>::quiet_NaN()), "+nan.0");
}

TEST(Journal, OptionsWriteTheFieldsThatDifferFromTheDefaults) {
  // Starts a fresh journal on each call, so the text holds one block and nothing from an earlier
  // one.
  const auto block = [](const tavik_options& options) {
    TAvikJournal journal;
    journal.write_options(options);
    return journal.text();
  };
  // With nothing changed the block is still written, but has no fields between its opening and
  // closing lines.
  EXPECT_EQ(block(tavik_options()), "(define tavik_options (tavik:options\n))\n");

  tavik_options calibrated;
  // Set in the opposite order to the expected text: the writer keeps its own order of fields,
  // whatever the order of the setters. The int becomes a boolean, 0 giving #f here and 2 giving #t
  // further down.
  calibrated.set_self_calibrate(0);
  calibrated.set_resolution(0.005);
  EXPECT_EQ(block(calibrated),
            "(define tavik_options (tavik:options\n\"resolution\" 0.005\n\"self_calibrate\" #f\n))\n");

  tavik_options all;
  all.set_hidden_line_style(tavik_hidden_line_style::kColored);
  all.set_sag_resolution(0.1 + 0.2);
  all.set_resolution(1e300);
  all.set_self_calibrate(2);
  // This setting appears in the text under the key use_approx_surface.
  all.set_self_approx_surface(0);
  EXPECT_EQ(block(all),
            "(define tavik_options (tavik:options\n"
            "\"hidden_line_style\" \"colored\"\n"
            "\"sag_resolution\" 0.30000000000000004\n"
            "\"resolution\" 1e+300\n"
            "\"self_calibrate\" #t\n"
            "\"use_approx_surface\" #f\n"
            "))\n");
  all.set_hidden_line_style(tavik_hidden_line_style::kDashed);
  EXPECT_THAT(block(all), testing::HasSubstr("\"hidden_line_style\" \"dashed\"\n"));
  // A number outside the two styles used above still leaves the key in the block; the writer does
  // not fail on it or drop the field.
  all.set_hidden_line_style(static_cast<tavik_hidden_line_style>(7));
  EXPECT_THAT(block(all), testing::HasSubstr("\"hidden_line_style\" \"\"\n"));
}

TEST(Journal, ComputeWritesItsArgumentsAndTheCall) {
  BODY* const box = LoadBody("box");
  BODY* const cylinder = LoadBody("cylinder");
  cylinder->set_transform(new TRANSFORM(translate_transf({0, 0, 200})));  // The two must not pierce each other.
  Journaled journaled;
  tavik_options options;
  options.set_smooth_cosine(0.5);  // Not journaled.
  ENTITY_LIST results;
  const outcome result = api_tavik_compute(ENTITY_LIST{box, cylinder}, 4, kView.eye, kView.target, kView.perspective,
                                           results, &options, &journaled.options);
  ASSERT_TRUE(result.ok()) << result.error_number() << find_err_ident(result.error_number());
  // Both bodies are new to this journal, so they take the numbers 0 and 1 in list order. The
  // options block is there because options were passed, and empty because the cosine is the only
  // field that was set.
  EXPECT_EQ(journaled.journal.text(),
            std::string(";; api_tavik_compute\n"
                        "(define body_list (list (list-ref (part:entities) 0) (list-ref (part:entities) 1)))\n"
                        "(define tavik_options (tavik:options\n))\n"
                        "(define token 4)\n") +
                kViewText + "(define tavikData (tavik:compute body_list token tavik_options ))\n;\n");

  // Without options, and with a version in the kernel's options: the saved bodies keep their numbers.
  journaled.options.set_version({26, 0, 1});
  // Null options remove the whole tavik_options block and leave their place in the call blank,
  // hence the two spaces before tolmopts. The version 26, 0, 1 is written as the string 26.0.1.
  ASSERT_TRUE(api_tavik_compute(ENTITY_LIST{cylinder}, 0, kView.eye, kView.target, kView.perspective, results, nullptr,
                                &journaled.options)
                  .ok());
  // Only the end is compared, since the block of the first call still stands in front of this one.
  EXPECT_THAT(journaled.journal.text(),
              testing::EndsWith(std::string(";; api_tavik_compute\n"
                                            "(define body_list (list (list-ref (part:entities) 1)))\n"
                                            "(define token 0)\n") +
                                kViewText +
                                "(define tolmopts (tolm:options \"version\" \"26.0.1\"))\n"
                                "(define tavikData (tavik:compute body_list token  tolmopts))\n;\n"));
  // Two journaled calls leave the number at 2, although the second brought no body that had not
  // been numbered before.
  EXPECT_EQ(journaled.journal.save_number(), 2);
}

TEST(Journal, OccurrencesAreWrittenWithEachPlacement) {
  BODY* const box = LoadBody("box");
  BODY* const cylinder = LoadBody("cylinder");
  NOXtransf shift = translate_transf({100, 0, 0.25});
  NOXtransf scale = scale_transf(2);
  // The placements are passed by address, and the locals they point to live until after the
  // computation.
  qiv_body_occurrence twice(box, {&shift, &scale});
  NOXtransf lift = translate_transf({0, 0, 300});
  qiv_body_occurrence once(cylinder, {&lift});
  Journaled journaled;
  ENTITY_LIST results;
  ASSERT_TRUE(api_tavik_compute(VOID_LIST{&twice, &once}, 2, kView.eye, kView.target, kView.perspective, results,
                                nullptr, &journaled.options)
                  .ok());
  // A transform is written as the nine matrix entries, then the translation, then the scale: shift
  // ends in 100 0 0.25 1, while scale has no translation and ends in 0 0 0 2. The name trans_i_j
  // means placement j of occurrence i. A body stands once in body_list however many placements it
  // has, and occ_list pairs entry i with its own transforms, so the box has two and the cylinder
  // one.
  EXPECT_EQ(journaled.journal.text(),
            std::string(";; api_tavik_compute\n"
                        "(define body_list (list (list-ref (part:entities) 0) (list-ref (part:entities) 1)))\n"
                        "(define trans_0_0 (transform:affine 1 0 0 0 1 0 0 0 1 100 0 0.25 1))\n"
                        "(define trans_0_1 (transform:affine 1 0 0 0 1 0 0 0 1 0 0 0 2))\n"
                        "(define trans_1_0 (transform:affine 1 0 0 0 1 0 0 0 1 0 0 300 1))\n"
                        "(define occ_list (list \n"
                        "(cons (list-ref body_list 0)  (list  trans_0_0  trans_0_1 ) ) "
                        "(cons (list-ref body_list 1)  (list  trans_1_0 ) )  ) )\n"
                        "(tavik:compute occ_list)\n"
                        "(define token 2)\n") +
                kViewText + "(define tavikData (tavik:compute occ_list token  ))\n;\n");
}

TEST(Journal, CleanAndRetrieveWriteTheirCalls) {
  BODY* const box = LoadBody("box");
  Journaled journaled;
  ENTITY_LIST results;
  TAVIK_CAMERA* camera = nullptr;
  // Nothing has been computed for token 6 on this fresh body, yet both calls succeed and write
  // their blocks. The blocks follow the order of the calls and end in an empty line, where a
  // compute block ends in a semicolon.
  ASSERT_TRUE(api_tavik_retrieve(ENTITY_LIST{box}, 6, results, camera, &journaled.options).ok());
  ASSERT_TRUE(api_tavik_clean(ENTITY_LIST{box}, 6, &journaled.options).ok());
  EXPECT_EQ(journaled.journal.text(),
            ";; api_tavik_retrieve\n"
            "(define body_list (list (list-ref (part:entities) 0)))\n"
            "(define token 6)\n"
            "(define tavik_data (tavik:retrieve body_list token  ))\n"
            "(tavik:draw  tavik_data)\n"
            "\n"
            ";; api_tavik_clean\n"
            "(define body_list (list (list-ref (part:entities) 0)))\n"
            "(define token 6)\n"
            "(tavik:clean body_list token  )\n"
            "\n");
}

TEST(Journal, HatchesNameTheFaceThroughItsBodyWhenItIsListed) {
  BODY* const box = LoadBody("box");
  BODY* const cylinder = LoadBody("cylinder");
  ENTITY_LIST faces;
  get_faces(box, faces);
  // Index 2 here is the 2 that closes the entity:faces expression expected below.
  FACE* const face = static_cast<FACE*>(faces[2]);
  Journaled journaled;
  // Without a list of bodies there is nothing to find the face through, so the face itself is
  // saved, as entity 0.
  tavik_journal_hatch(face, {0, 0, 1}, 2.5, {0.5, 0, -1}, journaled.options);
  EXPECT_EQ(journaled.journal.text(),
            ";; api_create_hatch_lines\n"
            "(define face (list-ref (part:entities) 0))\n"
            "(define hatchnorm (gvector 0 0 1))\n"
            "(define spacing 2.5)\n"
            "(define hatch_start_point (position 0.5 0 -1))\n"
            "(face:hatch face hatchnorm spacing hatch_start_point )\n"
            "\n");

  const ViewRequest view{0, kView.eye, kView.target, 1};
  // In the first case the box is third in the list, so its face is written as face 2 of entity 2.
  // The other box before it has the same shape, which shows that the owner is found by identity.
  // In the second case the face's body is not listed, so the face is saved on its own after the
  // cylinder and becomes entity 1.
  for (const auto& [bodies, faceText] :
       {std::pair{ENTITY_LIST{cylinder, LoadBody("box"), box},
                  "(define face (list-ref (entity:faces (list-ref (part:entities) 2) )2))\n"},
        std::pair{ENTITY_LIST{cylinder}, "(define face (list-ref (part:entities) 1))\n"}}) {
    Journaled display;
    const tavik_options options;
    tavik_journal_display_hatch(face, {0, 1, 0}, 0.1, {1, 2, 3}, bodies, view, &options, display.options);
    const std::string listed = bodies.count() == 3 ? " (list-ref (part:entities) 1) (list-ref (part:entities) 2)" : "";
    // The body list comes before the face, because the number of the face depends on the bodies
    // saved ahead of it.
    EXPECT_EQ(display.journal.text(),
              std::string(";; api_display_hatch_lines\n"
                          "(define hatchnorm (gvector 0 1 0))\n"
                          "(define spacing 0.1)\n"
                          "(define hatch_start_point (position 1 2 3))\n"
                          "(define body_list (list (list-ref (part:entities) 0)") +
                  listed + "))\n" + faceText + "(define tavik_options (tavik:options\n))\n" + kViewText +
                  "(face:display-hatch face hatchnorm spacing hatch_start_point body_list tavik_options )\n\n");
  }
}

TEST(Journal, HatchesWriteTheirCalls) {
  BODY* const box = LoadBody("box");
  FACE* top = nullptr;
  for (FACE* face : members_of<FACE>(box, get_faces)) {
    // The cast gives null for a surface that is not a plane. The plane has to lie at z = 15, since
    // the hatch start point passed below is on it.
    const auto* flat = dynamic_cast<const plane*>(&face->geometry()->equation());
    if (flat && flat->normal.z() > 0.5 && std::abs(flat->root.z() - 15) < 1e-9) top = face;
  }
  ASSERT_NE(top, nullptr);
  Journaled journaled;
  int count = 0;
  NOXposition* points = nullptr;
  ASSERT_TRUE(
      api_create_hatch_lines(top, NOXunit_vector(0, 1, 0), 10, {0, 0, 15}, 0, count, points, &journaled.options).ok());
  // The array belongs to the caller. It has to be freed here because the next call stores a new
  // one in the same pointer.
  delete[] points;
  EXPECT_THAT(journaled.journal.text(), testing::StartsWith(";; api_create_hatch_lines\n"));
  EXPECT_THAT(journaled.journal.text(), testing::HasSubstr("(face:hatch face hatchnorm spacing hatch_start_point )\n"));

  Journaled display;
  // The overload that takes bodies and a view shares its name with the one above, but is journaled
  // as api_display_hatch_lines.
  ASSERT_TRUE(api_create_hatch_lines(top, NOXunit_vector(0, 1, 0), 10.0, NOXposition(0, 0, 15), ENTITY_LIST{box},
                                     kView.eye, kView.target, kView.perspective, count, points, nullptr,
                                     &display.options)
                  .ok());
  delete[] points;
  EXPECT_THAT(display.journal.text(), testing::StartsWith(";; api_display_hatch_lines\n"));
  EXPECT_EQ(display.journal.text().find("api_create_hatch_lines"), std::string::npos) << "the inner call writes none";
}

TEST(Journal, IsWrittenOnlyWhileItIsOn) {
  Journaled journaled;
  // The options still carry the journal, and only its own switch is off, so a call has to ask the
  // switch and not just look for a journal.
  journaled.journal.set_on(false);
  ENTITY_LIST results;
  TAVIK_CAMERA* camera = nullptr;
  ASSERT_TRUE(api_tavik_retrieve(ENTITY_LIST{LoadBody("box")}, 6, results, camera, &journaled.options).ok());
  EXPECT_EQ(journaled.journal.text(), "");
}

}  // namespace
