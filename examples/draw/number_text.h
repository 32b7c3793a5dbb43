#pragma once

#include <string>

/// Appends `number` to `text` as printf writes it with "%.9g" in the C locale (nine significant digits, trailing zeros
/// dropped), which is also how a stream of precision 9 writes it.
void AppendNumber(std::string& text, double number);
