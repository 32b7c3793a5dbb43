#pragma once

#include "hlr/framework/core/ring.h"

class NOXMABHLREdge;
class NOXMABHLRPCurve;

/// A coedge: one use of an edge in a loop.
struct NOXMABHLRRingNode : NOXMABHLRRingLink<NOXMABHLRRingNode> {
  NOXMABHLRRingNode(NOXMABHLRPCurve* pcurve, NOXMABHLREdge* edge, int sense)
      : pcurve(pcurve), edge(edge), sense(sense) {}

  NOXMABHLRPCurve* pcurve;
  NOXMABHLREdge* edge;
  int sense;  ///< 1 when the loop runs from the edge's start to its end, else -1.
};

/// One closed boundary of a face.
class NOXMABHLRLoop : public NOXMABHLRRingLink<NOXMABHLRLoop> {
 public:
  /// Null makes the loop start one coedge later.
  void AddCoedge(NOXMABHLRRingNode* coedge) { coedge != nullptr ? coedges_.Add(*coedge) : coedges_.Advance(); }
  /// In the order of the loop, from the coedge that was added last.
  const NOXMABHLRRing<NOXMABHLRRingNode>& GetCoedges() const { return coedges_; }

 private:
  NOXMABHLRRing<NOXMABHLRRingNode> coedges_;
};
