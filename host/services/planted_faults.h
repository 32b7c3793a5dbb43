#pragma once

// Faults that a test plants in the kernel, to see that its callers survive them. This is no part of the kernel's
// interface: a host application never sets them, and without a planted fault the kernel behaves as if this were absent.

#include <cstdint>

/// What happens at the planted evaluation.
enum class PlantedFault {
  kNone,
  kRaise,      ///< The evaluation raises the planted error instead of answering.
  kInterrupt,  ///< The evaluation answers, and the host then asks for an interruption.
};

/// Counts one evaluation of a curve, a surface or a pcurve, and springs the planted fault when its turn has come.
void CountGeometryEvaluation();
/// The same for `count` evaluations in a row.
void CountGeometryEvaluations(std::int64_t count);

/// Counts evaluations from zero, and springs `fault` at evaluation number `at` (1 for the next one). The fault is
/// sprung once; `error` is the number that `kRaise` raises.
void PlantEvaluationFault(PlantedFault fault, std::int64_t at, int error = 0);

/// Takes away any planted fault; the count goes on.
void ClearPlantedFaults();

/// The evaluations counted since the last `PlantEvaluationFault`.
std::int64_t CountedGeometryEvaluations();
