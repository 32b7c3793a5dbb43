#pragma once

#include <cstddef>

/// Transposes, in place, a table that is stored row after row and whose items are `itemWidth` doubles each.
void TransposeTable(double* values, std::size_t rows, std::size_t columns, std::size_t itemWidth);
