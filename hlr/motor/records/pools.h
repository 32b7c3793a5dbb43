#pragma once

#include "system/memory/pooled.h"

// The motor's records are grouped by lifetime into pools that are emptied wholesale. No destructor runs.

inline constexpr PoolTag kModelPool = "HLRB";       ///< Lives for the run.
inline constexpr PoolTag kPiecePool = "HLRC";       ///< Until the results are reported.
inline constexpr PoolTag kBoxPool = "HLRD";         ///< Until the segments are made.
inline constexpr PoolTag kSilhouettePool = "HLRE";  ///< For one face.

template <class Record>
using ModelRecord = Pooled<Record, kModelPool>;
