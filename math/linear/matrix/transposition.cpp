#include "math/linear/matrix/transposition.h"

#include <algorithm>
#include <vector>

void TransposeTable(double* values, std::size_t rows, std::size_t columns, std::size_t itemWidth) {
  if (rows < 2 || columns < 2) return;
  // Item k belongs at rows * k modulo the last index. The first place of each cycle holds the item that is on its way.
  const std::size_t last = rows * columns - 1;
  std::vector<bool> placed(last);
  for (std::size_t first = 1; first < last; ++first) {
    if (placed[first]) continue;
    double* carried = values + first * itemWidth;
    for (std::size_t k = rows * first % last; k != first; k = rows * k % last) {
      std::swap_ranges(carried, carried + itemWidth, values + k * itemWidth);
      placed[k] = true;
    }
  }
}
