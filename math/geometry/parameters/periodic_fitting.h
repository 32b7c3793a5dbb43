#pragma once

/// `value` moved by whole periods into [`start`, `start` + `period`). A value that falls within rounding of a boundary
/// stays on the side that it came from: just below `start`, or at or just above `start` + `period`.
double MABReducePeriodic(double value, double start, double period);
