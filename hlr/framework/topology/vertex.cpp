/*
 * Walks and extends the ring of edges around a vertex; the links lie in the edges, and the newest
 * leads to the oldest.
 */
#include "hlr/framework/topology/vertex.h"

#include "hlr/framework/topology/edge.h"

int NOXMABHLRVertex::GetEdgeCount() const {
  int count = 0;
  for (const NOXMABHLREdge* edge = newestEdge_; edge != nullptr;) {
    ++count;
    edge = edge->NextEdgeAround(*this);
    if (edge == newestEdge_) break;
  }
  return count;
}

// After adding A, B and C, index 0 takes one step from C to A.
NOXMABHLREdge* NOXMABHLRVertex::GetEdge(int index) const {
  NOXMABHLREdge* edge = newestEdge_;
  for (int step = 0; step <= index && edge != nullptr; ++step) edge = edge->NextEdgeAround(*this);
  return edge;
}

void NOXMABHLRVertex::AddEdge(NOXMABHLREdge& edge) {
  if (newestEdge_ != nullptr) {
    edge.SetNextEdgeAround(*this, newestEdge_->NextEdgeAround(*this));
    newestEdge_->SetNextEdgeAround(*this, &edge);
  }
  newestEdge_ = &edge;
}
