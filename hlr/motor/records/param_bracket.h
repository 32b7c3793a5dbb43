#pragma once

#include "hlr/motor/records/vector_math.h"
#include "math/linear/solver/bracketed_root.h"

/// A bracketed search for a zero between two curve parameters, or two surface parameters, each step's point taken by
/// `ParamBetween` from the ends of the bracket.
template <class Param, class Function>
BracketOutcome<Param> SearchBetweenParams(const RootSample<Param>& first, const RootSample<Param>& second,
                                          const BracketSteps& steps, Function&& function) {
  const auto between = [](double ratio, const Param& a, const Param& b) { return ParamBetween(ratio, a, b); };
  return SearchBracket(first, second, steps, function, between);
}
