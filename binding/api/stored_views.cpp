/*
 * Reads back or removes the drawings that bodies carry as `ATTRIB_TAVIK_VW` attributes under a
 * token. Both calls start from `StoredViewsBackwards`, which skips bodies without a view for the
 * token. Retrieval hands out new copies of the edges and of the one camera that the views must
 * share, while cleaning loses the attributes and their cameras.
 */
#include <vector>

#include "PublicInterfaces/attrib_tavik_vw.h"
#include "PublicInterfaces/tavik_api.h"
#include "binding/api/argument_checks.h"
#include "binding/journal/tavik_journal.h"
#include "host/services/api_frame.h"

namespace {

/// The attributes for the token, from that of the last body to that of the first.
std::vector<ATTRIB_TAVIK_VW*> StoredViewsBackwards(const ENTITY_LIST& bodies, int token) {
  CheckEntityList(bodies);
  std::vector<ATTRIB_TAVIK_VW*> views;
  for (int i = bodies.count() - 1; i >= 0; --i) {
    if (ATTRIB_TAVIK_VW* const view = ATTRIB_TAVIK_VW::attrib(bodies[i], token)) views.push_back(view);
  }
  return views;
}

/// Null when there are no views.
TAVIK_CAMERA* CopyCommonCamera(const std::vector<ATTRIB_TAVIK_VW*>& views) {
  if (views.empty()) return nullptr;
  const TAVIK_CAMERA& camera = *views.front()->camera();
  for (const ATTRIB_TAVIK_VW* view : views) {
    // The caller gets a single camera for all the edges, so one view with a different camera fails
    // the whole call.
    if (*view->camera() != camera) sys_error(tavik_error_number(TavikMessage::kCameraMismatch));
  }
  return new TAVIK_CAMERA(camera.eyepos(), camera.target(), camera.perspective());
}

/// Chains hold the newest edge first and the views come backwards, so turning all round restores both orders.
void CopyEdgesInReverse(const std::vector<ATTRIB_TAVIK_VW*>& views, ENTITY_LIST& edges) {
  std::vector<TAVIK_EDGE*> copies;
  for (const ATTRIB_TAVIK_VW* view : views) {
    for (const TAVIK_EDGE* edge = view->edge_list(); edge; edge = edge->next()) copies.push_back(new TAVIK_EDGE(*edge));
  }
  // Say body A holds a1 and then a2, and body B holds b1 and then b2. The copies are then b2, b1,
  // a2, a1, and reading them from the end gives a1, a2, b1, b2.
  for (auto copy = copies.rbegin(); copy != copies.rend(); ++copy) edges.add(*copy);
}

void LoseViews(const std::vector<ATTRIB_TAVIK_VW*>& views) {
  ENTITY_LIST cameras;
  for (ATTRIB_TAVIK_VW* view : views) {
    // The camera is noted before the view is cleaned and lost, as the view cannot be asked for it
    // afterwards.
    cameras.add(view->camera());
    view->clean();
    view->lose();
  }
  for (int i = cameras.count() - 1; i >= 0; --i) cameras[i]->lose();
}

}  // namespace

outcome api_tavik_retrieve(const ENTITY_LIST& bodies, int token, ENTITY_LIST& edges, TAVIK_CAMERA*& camera,
                           TolmOptions* tolmOptions) {
  TAVIK_CAMERA* commonCamera = nullptr;
  outcome result = AppendInApiFrame(tolmOptions, edges, [&](ENTITY_LIST& copies) {
    const std::vector<ATTRIB_TAVIK_VW*> views = StoredViewsBackwards(bodies, token);
    if (tolmOptions && tolmOptions->journal_on()) tavik_journal_retrieve(bodies, token, *tolmOptions);
    // Comparing the cameras first means that a mismatch raises its error before any edge is
    // copied.
    commonCamera = CopyCommonCamera(views);
    CopyEdgesInReverse(views, copies);
  });
  // Success without any views sets the caller's pointer to null, while a failure leaves it
  // untouched.
  if (result.ok()) camera = commonCamera;
  return result;
}

outcome api_tavik_clean(const ENTITY_LIST& bodies, int token, TolmOptions* tolmOptions) {
  return InApiFrame(tolmOptions, [&] {
    const std::vector<ATTRIB_TAVIK_VW*> views = StoredViewsBackwards(bodies, token);
    if (tolmOptions && tolmOptions->journal_on()) tavik_journal_clean(bodies, token, *tolmOptions);
    LoseViews(views);
  });
}

void draw_tavik_silhouette(const TAVIK_EDGE* edge, const float*& points, long& count) {
  points = edge->GetTabPoint();
  count = edge->GetNPoints();
}
