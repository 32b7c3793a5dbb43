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

/// Throws `ModelFileError` with the line of the first record at fault, checking in this order. A spline whose control
/// points lie far beyond the rest of the model. Against the size of the whole model, an edge or the tip of a cone that
/// lies off one of its faces by more than the gaps that the format allows. Bodies whose faces do not enclose them
/// consistently: an edge used twice in the same sense, as by a face given twice, a face without loops that covers the
/// surface of another, and a face on a plane or a cone whose loops wind against its normal, so that it would be
/// unbounded.
/// It reads the geometry only by evaluating it and by finding the feet of points on surfaces, once control points
/// are known to be near, so that it costs little even where the geometry is absurd, and it runs before anything
/// works out parameters.
void CheckModel(const ModelRecords& model);
