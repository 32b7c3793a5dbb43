#pragma once

#include <limits>

#include "math/linear/solver/bracketed_root.h"

/// Where the image of a piece reaches a place of a trace: a zero of `miss`, which gives for a ratio of [0, 1] along
/// the piece the trace's parameter of its point less the place, and whose values `atStart` and `atEnd` at the ends
/// have opposite signs. False position while |miss| does not grow; once it grows, bisection from the whole piece.
/// Each takes at most 30 steps and stops at a value below `tolerance` in size. Answers the last ratio tried.
template <class Miss>
double SearchTraceBound(Miss&& miss, double atStart, double atEnd, double tolerance) {
  constexpr int kMostSteps = 30;
  using End = BracketOutcome<double>::End;
  const RootSample<double> start{0, atStart};
  const RootSample<double> end{1, atEnd};
  const BracketSteps whileFalling{
      .mostSteps = kMostSteps, .threshold = tolerance, .mustImproveOn = std::numeric_limits<double>::infinity()};
  const auto falsePosition = SearchBracket(start, end, whileFalling, miss);
  if (falsePosition.end == End::kRoot || falsePosition.end == End::kOutOfSteps) return falsePosition.last.at;
  const BracketSteps halving{.mostSteps = kMostSteps, .threshold = tolerance, .rule = BracketSteps::Rule::kBisection};
  return SearchBracket(start, end, halving, miss).last.at;
}
