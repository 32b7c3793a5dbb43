#pragma once

#include "hlr/framework/topology/topology.h"

class NOXMABHLREdge;

class NOXMABHLRVertex : public NOXMABHLRTopology {
 public:
  using NOXMABHLRTopology::NOXMABHLRTopology;

  int GetIdentity() const override { return 0; }
  int GetDimension() const final { return 0; }
  /// In the placed frame.
  virtual NOXMABMathPoint GetPoint() const = 0;

  /// The motor's record of this vertex in the current run; null until the motor sets it.
  void* GetOwner() const { return owner_; }
  void SetOwner(void* owner) { owner_ = owner; }

  /// The edges that start or end here, in the order in which they were made. A closed edge counts once.
  int GetEdgeCount() const;
  /// An index beyond the last wraps round. Null when there is no edge.
  NOXMABHLREdge* GetEdge(int index) const;

 private:
  friend class NOXMABHLREdge;

  void AddEdge(NOXMABHLREdge& edge);

  void* owner_ = nullptr;
  NOXMABHLREdge* newestEdge_ = nullptr;
};
