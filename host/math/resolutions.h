#pragma once

/// Two points no further apart than this are the same point.
inline constexpr double NOXresabs = 1e-6;
/// Two unit vectors that differ by no more than this are the same direction.
inline constexpr double NOXresnor = 1e-10;
/// How far a fitted curve or surface may lie from the true one.
inline constexpr double NOXresfit = 1e-3;
/// Differences below this are taken for rounding.
inline constexpr double NOXresmch = 1e-11;
