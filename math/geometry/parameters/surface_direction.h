#pragma once

/// One of the two coordinates of a surface's parameter space.
enum class NOXMABSurDirection { kV = 1, kU = 2 };
