#pragma once

/// The four characters that name a memory pool. Converts from a literal: `NOXMABVYXReleasePool("HLRB")`.
struct PoolTag {
  constexpr PoolTag(const char (&name)[5]) : text{name[0], name[1], name[2], name[3], '\0'} {}
  friend constexpr bool operator==(const PoolTag&, const PoolTag&) = default;

  char text[5];
};

/// The fixed pools, which are never released wholesale.
inline constexpr PoolTag kGeomPool = "GEOM";   ///< Solver options and the geometry's arrays.
inline constexpr PoolTag kPermPool = "PERM";   ///< The memory layer's own records.
inline constexpr PoolTag kTempPool = "TEMP";   ///< Short-lived objects and the global allocator's small blocks.
inline constexpr PoolTag kSparePool = "V4XP";  ///< Left to the host.
