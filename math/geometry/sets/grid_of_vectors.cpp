/*
 * Transforms the vectors of a grid in place, one by one in storage order.
 */
#include "math/geometry/sets/grid_of_vectors.h"

#include "math/geometry/transforms/transformation.h"

void NOXMABMathGridOfVectors::Transform(const NOXMABMathTransformation& transformation) {
  for (int k = 0; k < GetVectorCount(); ++k) SetVector(transformation.ApplyToVector(GetVector(k)), k);
}
