#pragma once

#include "hlr/motor/records/stretch.h"
#include "math/geometry/parameters/surface_limits.h"

/// A piece as a loop meets it. "Start" and "end" are meant in the order of the loop.
struct LoopPiece {
  NOXcCosedge* cosedge = nullptr;
  NOXcMedge* piece = nullptr;

  static LoopPiece FirstOf(NOXcCosedge* cosedge) { return {cosedge, cosedge ? cosedge->FirstPiece() : nullptr}; }

  explicit operator bool() const { return piece != nullptr; }
  bool operator==(const LoopPiece&) const = default;

  bool RunsForward() const { return cosedge->RunsForward(); }
  bool StartsCosedge() const { return !(RunsForward() ? piece->previous : piece->next); }
  bool EndsCosedge() const { return !(RunsForward() ? piece->next : piece->previous); }

  /// Empty where the ring is broken.
  LoopPiece NextAlongLoop() const {
    NOXcMedge* const following = RunsForward() ? piece->next : piece->previous;
    return following ? LoopPiece{cosedge, following} : FirstOf(cosedge->next);
  }

  const NOXMABCrvParam& StartParam() const { return RunsForward() ? piece->param : piece->GetEndParam(); }
  const NOXMABCrvParam& EndParam() const { return RunsForward() ? piece->GetEndParam() : piece->param; }
  const NOXMABMathPoint& LoopStartPoint() const { return RunsForward() ? piece->point : piece->GetEnd(); }
  const NOXMABMathPoint& ViewStart() const { return RunsForward() ? piece->viewStart : piece->ViewEnd(); }
  const NOXMABMathPoint& ViewEnd() const { return RunsForward() ? piece->ViewEnd() : piece->viewStart; }
  NOXMABSurParam LoopStartParam() const { return cosedge->GetSurfaceParam(StartParam()); }
  NOXMABSurParam LoopEndParam() const { return cosedge->GetSurfaceParam(EndParam()); }
};

/// Range over the pieces of a loop, once round. Each walk has its own place, so walks may nest.
class LoopWalk {
 public:
  struct End {};

  explicit LoopWalk(LoopPiece first) : first_(first), current_(first) {}

  LoopWalk begin() const { return *this; }
  End end() const { return {}; }

  LoopPiece operator*() const { return current_; }
  bool operator==(End) const { return !current_; }
  LoopWalk& operator++() {
    current_ = current_.NextAlongLoop();
    if (current_ == first_) current_ = {};
    return *this;
  }

 private:
  LoopPiece first_;
  LoopPiece current_;
};

/// A ring of cosedges that bounds a region.
struct NOXcSloop : ModelRecord<NOXcSloop> {
  Chain<NOXcCosedge> Cosedges() const { return Chain(firstCosedge); }
  LoopPiece FirstPiece() const { return LoopPiece::FirstOf(firstCosedge); }
  LoopWalk Pieces() const { return LoopWalk(FirstPiece()); }

  /// Puts a cosedge at the end of the ring.
  void Append(NOXcCosedge& cosedge);
  /// Makes the ring through `first` this loop's own.
  void AdoptRing(NOXcCosedge& first);

  /// The box of the pieces' ends in the parameter plane; empty without pieces.
  NOXMABSurLimits ParamBox() const;

  NOXMABMathBoxf box;  ///< In the view, as the pieces were before the hidden-line pass.
  NOXcSloop* next = nullptr;
  NOXcSface* region = nullptr;
  NOXcCosedge* firstCosedge = nullptr;
};
