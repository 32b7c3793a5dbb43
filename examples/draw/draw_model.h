#pragma once

#include "examples/draw/drawing.h"
#include "examples/draw/view.h"
#include "examples/model_file/model_file.h"

struct TimedDrawing {
  Drawing drawing;
  double milliseconds = 0;  ///< What `api_tavik_compute` took.
};

/// Computes the hidden lines of a model and puts them on paper. Throws `std::runtime_error` when the library fails.
TimedDrawing DrawModel(const Model& model, const View& view);

/// Puts a list of `TAVIK_EDGE` on paper, leaving out those that lie under another line.
Drawing ProjectResults(const ENTITY_LIST& results, const View& view);
