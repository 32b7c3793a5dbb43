#pragma once

// Hidden lines in one call. This header brings in all that a caller of these functions needs.
//
// An `api_` function that fails leaves the model and all its arguments as they were. `tolmOptions` may be null.
// The library keeps state for the whole process: it must not be called from two threads at a time.

#include "PublicInterfaces/export.h"
#include "PublicInterfaces/qiv_body_occurrence.h"
#include "PublicInterfaces/tavik_camera.h"
#include "PublicInterfaces/tavik_computer_objects.h"
#include "PublicInterfaces/tavik_edge.h"
#include "PublicInterfaces/tavik_hatch.h"
#include "PublicInterfaces/tavik_life_cycle.h"
#include "PublicInterfaces/tavik_messages.h"
#include "PublicInterfaces/tavik_options.h"
#include "host/services/versions.h"

class asm_model;

/// Finds what is seen of the bodies and faces in the list, looking from `eye` towards `target`; other entities are
/// passed over. `perspective` is 0 for a parallel view. No two bodies may pierce each other.
///
/// Appends one new `TAVIK_EDGE` to `edges` for each visible or hidden stretch of an edge or a silhouette; the caller
/// loses them when done. With a `token` other than 0 each body also keeps copies of its results for
/// `api_tavik_retrieve`, beside any that it already has under that token.
///
/// **The bodies change for good**, though not in shape: their transforms are applied to their geometry, and closed
/// faces are split into open ones. Results name the edges and faces as they were before, and never a cut.
///
/// Null `options` are the default ones, except that no stretch is too short to be a result.
///
/// Fails with `ApiError::kEmptyList`, `ApiError::kNullEntity`, `TavikMessage::kNoBodiesFound`,
/// `TavikMessage::kGeneralFailure` (also for an eye, a target or a placed body beyond the range of `float`, which the
/// results' points are), or `TavikMessage::kCameraMismatch` when the other form of this function has used the token
/// on one of the bodies. A host's computer (see `SetHLRComputerCreateFunction`) that raises an error while
/// bodies are added, the view is set or the results are walked fails the call with that error.
TAVIK_EXPORT outcome api_tavik_compute(const ENTITY_LIST& bodies, int token, const NOXposition& eye,
                                       const NOXposition& target, int perspective, ENTITY_LIST& edges,
                                       tavik_options* options = nullptr, TolmOptions* tolmOptions = nullptr);

/// The same for a list of `qiv_body_occurrence*`. Each result has a `TAVIK_OCC` that tells its placement.
/// Of placements that stand exactly behind each other in a parallel view, only the nearest gives results.
TAVIK_EXPORT outcome api_tavik_compute(const VOID_LIST& occurrences, int token, const NOXposition& eye,
                                       const NOXposition& target, int perspective, ENTITY_LIST& edges,
                                       tavik_options* options = nullptr, TolmOptions* tolmOptions = nullptr);

/// The same for the bodies of an assembly: every component of the model, at every depth, draws its own bodies at
/// its placement. Each result's `TAVIK_OCC` gives the `component_handle*` of its placement as its user data. No body
/// keeps results, whatever the token, and results are saved without the entities that they name. A null model is
/// success, and draws nothing. A failing query of the assembly fails the call with its error.
TAVIK_EXPORT outcome api_asm_model_tavik_compute(asm_model* model, int token, NOXposition eye, NOXposition target,
                                                 int perspective, ENTITY_LIST& edges, tavik_options* options = nullptr,
                                                 TolmOptions* tolmOptions = nullptr);

/// Appends copies of the results that the bodies keep under the token: body by body, each in the order in which they
/// were computed. `camera` becomes a new copy of their view, or null when no body has the token. The caller loses both.
///
/// Fails with `TavikMessage::kCameraMismatch` when the bodies were not all seen from the same view.
TAVIK_EXPORT outcome api_tavik_retrieve(const ENTITY_LIST& bodies, int token, ENTITY_LIST& edges, TAVIK_CAMERA*& camera,
                                        TolmOptions* tolmOptions = nullptr);

/// Loses all that the bodies keep under the token. A body that has nothing is passed over.
TAVIK_EXPORT outcome api_tavik_clean(const ENTITY_LIST& bodies, int token, TolmOptions* tolmOptions = nullptr);

/// The polyline of any result, which must not be null: x, y and z of each of `count` points. The array is the result's
/// own (`TAVIK_EDGE::GetTabPoint`), and lasts as long as the result does.
TAVIK_EXPORT void draw_tavik_silhouette(const TAVIK_EDGE* edge, const float*& points, long& count);
