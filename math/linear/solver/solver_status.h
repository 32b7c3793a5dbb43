#pragma once

/// How a numerical method ended.
enum class SolverStatus {
  kSuccess = 0,
  kEmptyDomain = 4,
  kSingular = 5,  ///< Or deficient in rank.
  kNoConvergence = 7,
  kStopped = 10,
};
