#pragma once

#include "examples/draw/drawing.h"
#include "host/math/vector.h"

struct View {
  NOXposition eye;
  NOXposition target;
  bool perspective = false;
};

/// Maps model space onto the plane through the target that faces the eye. The model's z axis points up the paper,
/// unless the view is along it.
class PaperProjection {
 public:
  explicit PaperProjection(const View& view);

  PaperPoint operator()(const NOXposition& point) const;

 private:
  View view_;
  double eyeDistance_;
  NOXvector toEye_;
  NOXvector right_;
  NOXvector up_;
};
