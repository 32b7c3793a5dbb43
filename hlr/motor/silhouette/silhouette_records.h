#pragma once

#include "hlr/motor/records/records.h"

// What the silhouettes of one face are made from. All of it dies before the next face.

template <class Record>
using SilhouetteRecord = Pooled<Record, kSilhouettePool>;

/// A point where silhouettes cross each other or meet the face's boundary.
struct NOXcInterSilh : SilhouetteRecord<NOXcInterSilh> {
  NOXcInterSilh(NOXcSloop* loop, const NOXMABSurParam& uv) : loop(loop), uv(uv) {}

  NOXcInterSilh* next = nullptr;
  NOXcSloop* loop;  ///< Null inside the face.
  NOXMABSurParam uv;
  NOXcNode* node = nullptr;  ///< Null until placed, and for good outside the face.
  bool isAtPole = false;
};

/// One point of a chain.
struct NOXcSnode : SilhouetteRecord<NOXcSnode> {
  NOXcSnode(const NOXMABMathPoint& point, const NOXMABSurParam& uv) : point(point), uv(uv) {}

  void LinkTo(NOXcSnode& following) {
    next = &following;
    following.previous = this;
  }

  void InsertAfter(NOXcSnode& inserted) {
    if (next) inserted.LinkTo(*next);
    LinkTo(inserted);
  }

  /// The node at which a silhouette edge can end here, if there is one.
  NOXcNode* Node() const { return crossing ? crossing->node : nullptr; }

  NOXcSnode* next = nullptr;
  NOXcSnode* previous = nullptr;
  NOXMABMathPoint point;
  NOXMABSurParam uv;
  NOXcInterSilh* crossing = nullptr;  ///< To which the point is anchored.
};

/// A chain: a row or a ring of points on a silhouette of the surface, whether on the face or beside it.
struct NOXcSilhSurface : SilhouetteRecord<NOXcSilhSurface> {
  NOXcSilhSurface(NOXcSnode& first, NOXcSilhSurface* next) : next(next), first(&first) {}

  Chain<NOXcSnode> Points() const { return Chain(first); }
  bool IsRing() const { return first->previous != nullptr; }

  /// Null for a ring.
  NOXcSnode* Last() const {
    return Points().Find([](const NOXcSnode& point) { return !point.next; });
  }

  NOXcSilhSurface* next;
  NOXcSnode* first;
};

/// The part of a chain from one point to a later one. On a ring they may be the same: the span is then one full turn.
struct ChainSpan {
  NOXcSnode& first;
  NOXcSnode& last;

  bool IsOneStep() const { return first.next == &last; }

  /// Calls `visit(from, to)` for each step. Points that it inserts between the two are not visited.
  template <class Visit>
  void ForEachStep(Visit visit) const {
    NOXcSnode* from = &first;
    do {
      NOXcSnode& to = *from->next;
      visit(*from, to);
      from = &to;
    } while (from != &last);
  }

  /// The number of points, with both ends.
  int CountBetween() const {
    int count = 1;
    ForEachStep([&](const NOXcSnode&, const NOXcSnode&) { ++count; });
    return count;
  }
};

/// A silhouette edge, and the crossing points between which it runs.
struct NOXcSilhFace : SilhouetteRecord<NOXcSilhFace> {
  NOXcSilhFace(NOXcHedge& edge, const ChainSpan& span, NOXcSilhFace* next)
      : next(next), edge(&edge), start(span.first.crossing), end(span.last.crossing) {}

  NOXcCosedge& Forward() const { return *edge->firstStretch->firstCosedge; }
  NOXcCosedge& Backward() const { return *Forward().nextOfStretch; }
  bool IsClosed() const { return start->node == end->node; }

  NOXcSilhFace* next;
  NOXcHedge* edge;
  NOXcInterSilh* start;
  NOXcInterSilh* end;
};

/// What has been found so far on one face.
class FaceSilhouettes {
 public:
  enum class Place { kFront, kBack };

  explicit FaceSilhouettes(NOXcHface& face) : face(face), region(*face.firstRegion) {}

  Chain<NOXcInterSilh> CrossingPoints() const { return Chain(crossings_.first); }
  Chain<NOXcSilhSurface> Chains() const { return Chain(firstChain); }
  Chain<NOXcSilhFace> Edges() const { return Chain(firstEdge); }

  /// Null when the loop has a crossing point on that node already, and the node is a plain vertex.
  NOXcInterSilh* AddCrossingPoint(NOXcSloop* loop, const NOXMABSurParam& uv, NOXcNode* node, bool isAtPole = false,
                                  Place place = Place::kFront);

  void AddChain(NOXcSnode& first) { firstChain = new NOXcSilhSurface(first, firstChain); }
  NOXcSnode& NewPoint(const NOXMABSurParam& uv) const { return *new NOXcSnode(face.Surface().EvalPoint(uv), uv); }

  NOXcHface& face;
  NOXcSface& region;  ///< The whole face: it is cut only when its silhouettes are finished.
  NOXcSilhSurface* firstChain = nullptr;
  NOXcSilhFace* firstEdge = nullptr;
  bool boundaryIsTangent = false;  ///< A piece of the boundary lies on the silhouette.

 private:
  AppendList<NOXcInterSilh> crossings_;
};
