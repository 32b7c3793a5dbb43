#pragma once

#include "PublicInterfaces/tavik_options.h"
#include "binding/results/result_entities.h"
#include "host/services/versions.h"

/// `api_tavik_compute` over a list of `qiv_body_occurrence*`, with the choice of `ResultForm::keepReferences`.
outcome tavik_compute_worker(const VOID_LIST& occurrences, const ViewRequest& view, ENTITY_LIST& edges,
                             tavik_options* options, const TolmOptions* tolmOptions, bool keepReferences);
