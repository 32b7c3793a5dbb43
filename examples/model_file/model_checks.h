#pragma once

#include <vector>

#include "host/topology/body.h"

/// An entity of a model with the line of the record that made it.
template <class Entity>
struct Record {
  const Entity* entity;
  int line;
};

/// The records of a model or of one of its bodies, in the order of the text.
struct ModelRecords {
  std::vector<Record<VERTEX>> vertices;
  std::vector<Record<EDGE>> edges;
  std::vector<Record<FACE>> faces;
};

// Each check throws `ModelFileError` with the line of the first record at fault. They read the geometry only by
// evaluating it, so that they cost little even where it is absurd, and run before anything works out parameters.

/// Refuses a spline whose control points lie far beyond the rest of the model, and then, against the size of the whole
/// model, an edge or a vertex that lies off one of its faces by more than the gaps that the format allows.
void CheckGaps(const ModelRecords& model);

/// Refuses bodies whose faces do not enclose them consistently: an edge used twice in the same sense, as by a face
/// given twice, a face without loops that covers the surface of another, and a face on a plane whose loops wind against
/// its normal, so that it would be unbounded.
void CheckEnclosure(const ModelRecords& model);
