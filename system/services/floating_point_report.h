#pragma once

#include <iosfwd>

void NOXMABVYXResetFPRequest();

/// Applies the requested floating-point modes and says so on standard output, unless the precision and the rounding
/// are already as asked. Answers 0.
int NOXMABVYXApplyFPRequest();

void NOXMABVYXReportFPSettings(std::ostream& out);
