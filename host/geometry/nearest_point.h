#pragma once

#include "host/geometry/surface.h"

/// Descends from `start` to parameters whose point is locally nearest to `point`. They stay within the range, except
/// in a periodic direction, where they run on. `size` is the rough extent of the shape and sets the accuracy.
double descend_to_nearest(const curve& shape, const NOXposition& point, double start, double size);
NOXpar_pos descend_to_nearest(const surface& shape, const NOXposition& point, const NOXpar_pos& start, double size);

/// Other parameters of the same point as `found`: in the period nearest to `guess`, and the guess's own along a pole.
NOXpar_pos equivalent_near(const surface& shape, const NOXpar_pos& found, const NOXpar_pos& guess);
