/*
 * Exports hatch line creation in two forms, with and without bodies and a view. Both run in an API
 * frame, write to the journal if it is on, and then call the matching overload of
 * `sg_create_hatch_lines`.
 */
#include "PublicInterfaces/tavik_hatch.h"
#include "binding/hatch/hatch_lines.h"
#include "binding/journal/tavik_journal.h"
#include "host/services/api_frame.h"

namespace {

// Turns the worker's number into an error that the frame can report: 0 raises `kFailed`, and
// anything else passes.
void FailUnlessDone(int done) {
  if (!done) sys_error(ApiError::kFailed);
}

}  // namespace

outcome api_create_hatch_lines(FACE* face, NOXunit_vector hatchNormal, double spacing, NOXposition startPoint,
                               int unused, int& count, NOXposition*& points, TolmOptions* tolmOptions) {
  return InApiFrame(tolmOptions, [&] {
    // The journal is written before the work, so a call that fails in the worker has been recorded
    // too. Without version options nothing is recorded.
    if (tolmOptions && tolmOptions->journal_on()) {
      tavik_journal_hatch(face, hatchNormal, spacing, startPoint, *tolmOptions);
    }
    FailUnlessDone(sg_create_hatch_lines(face, hatchNormal, spacing, startPoint, unused, count, points));
  });
}

outcome api_create_hatch_lines(FACE* face, const NOXunit_vector& hatchNormal, const double& spacing,
                               const NOXposition& startPoint, const ENTITY_LIST& bodies, const NOXposition& eye,
                               const NOXposition& target, const int& perspective, int& count, NOXposition*& points,
                               tavik_options* options, TolmOptions* tolmOptions) {
  return InApiFrame(tolmOptions, [&] {
    if (tolmOptions && tolmOptions->journal_on()) {
      tavik_journal_display_hatch(face, hatchNormal, spacing, startPoint, bodies, {0, eye, target, perspective},
                                  options, *tolmOptions);
    }
    FailUnlessDone(sg_create_hatch_lines(face, hatchNormal, spacing, startPoint, bodies, eye, target, perspective,
                                         count, points, options));
  });
}
