#pragma once

#include <vector>

#include "PublicInterfaces/hlr_result_browser.h"
#include "PublicInterfaces/tavik_segment.h"

class BODY;

/// One part that is to become a result, in terms of the caller's model as it was before any split.
struct tavik_edge_record {
  EDGE* edge = nullptr;  ///< Null for a silhouette, and for a cut that happens to be one.
  BODY* body = nullptr;
  FACE* face = nullptr;
  int bodyNumber = 0;  ///< As `HLRComputer::AddBody` gave it.
  tavik_segment segment;
  std::vector<float> points;  ///< Three floats each.
};

/// What the caller is to see of a computation.
struct RecordFilter {
  /// A part whose polyline is shorter, in the model, is dropped.
  double shortestPart = 0;
  /// A record names no edge but these. Null allows all.
  const ENTITY_LIST* allowedEdges = nullptr;
};

/// Walks all results of a computer, and leaves out the cuts across closed faces.
std::vector<tavik_edge_record> RecordParts(HLRResultBrowser& browser, const RecordFilter& filter);
