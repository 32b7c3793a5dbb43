// From the sign changes of the isoline grid to chains of points.

#include "hlr/motor/model/model.h"
#include "hlr/motor/records/trace.h"
#include "hlr/motor/silhouette/root_search.h"
#include "hlr/motor/silhouette/steps.h"

namespace {

/// A place that a silhouette passes: a sign change on a grid edge, or one of the four arms of a saddle.
struct NOXcConnection : SilhouetteRecord<NOXcConnection> {
  NOXcConnection* next = nullptr;  ///< Among all of the face.
  NOXcConnection* chainNext = nullptr;
  NOXcConnection* chainPrevious = nullptr;
  GridEdge edge{};
  NOXcInterSilh* saddle = nullptr;
  bool isUsed = false;
};

using ConnectionChain = Chain<NOXcConnection, &NOXcConnection::chainNext>;

/// Turns round the open chain of which `end` is the first or the last.
void ReverseChain(NOXcConnection& end) {
  const auto inwards = end.chainNext ? &NOXcConnection::chainNext : &NOXcConnection::chainPrevious;
  for (NOXcConnection* connection = &end; connection;) {
    NOXcConnection& turned = *std::exchange(connection, connection->*inwards);
    std::swap(turned.chainNext, turned.chainPrevious);
  }
}

/// Joins the chains that end in `a` and `b`, or closes the one that ends in both.
void Join(NOXcConnection& a, NOXcConnection& b) {
  if ((a.chainNext && b.chainNext) || (a.chainPrevious && b.chainPrevious)) ReverseChain(b);
  const bool startsWithA = !a.chainNext && !b.chainPrevious;
  NOXcConnection& earlier = startsWithA ? a : b;
  NOXcConnection& later = startsWithA ? b : a;
  earlier.chainNext = &later;
  later.chainPrevious = &earlier;
}

class ChainBuilder {
 public:
  ChainBuilder(FaceSilhouettes& found, const IsolineGrid& grid)
      : found_(found), grid_(grid), byCode_(grid.CodeCount()) {}

  bool ConnectCells() {
    for (int j = 0; j < grid_.Counts()[kV] - 1; ++j) {
      for (int i = 0; i < grid_.Counts()[kU] - 1; ++i) {
        const IsolineGrid::Crossings crossings = grid_.CellCrossings({i, j});
        if (crossings.count == 2) Join(ConnectionOn(crossings.edges[0]), ConnectionOn(crossings.edges[1]));
        if (crossings.count == 4) NewInterSilh({i, j}, crossings);
      }
    }
    return first_ != nullptr;
  }

  void ReportOpenChains() const {
    for (const NOXcConnection& connection : Chain(first_)) {
      const bool isEnd = !connection.chainNext || !connection.chainPrevious;
      if (isEnd && !connection.saddle && grid_.IsInner(connection.edge.start)) {
        Trace(TraceTopic::kSilhouettes, 2, "Chain of connections not available for the face \n");
      }
    }
  }

  /// What the open chains leave over are rings. A ring that does not close ends the building: the chains built so far
  /// stay, and the rest of the face gets none.
  void CheckChains() {
    for (NOXcConnection& connection : Chain(first_)) {
      if (!connection.chainPrevious) BuildChain(connection);
    }
    for (NOXcConnection& connection : Chain(first_)) {
      if (connection.isUsed || !connection.chainPrevious || !connection.chainNext) continue;
      if (!ClosesRing(connection)) return ReportBrokenRing(connection);
      BuildChain(connection);
    }
  }

 private:
  NOXcConnection& NewConnection() {
    auto* connection = new NOXcConnection;
    connection->next = std::exchange(first_, connection);
    return *connection;
  }

  NOXcConnection& ConnectionOn(const GridEdge& edge) {
    NOXcConnection*& connection = byCode_[grid_.CodeOf(edge)];
    if (!connection) (connection = &NewConnection())->edge = edge;
    return *connection;
  }

  /// Two silhouettes cross only where the saddle of the cell lies on them; elsewhere they pass it on either side.
  void NewInterSilh(const GridNode& cell, const IsolineGrid::Crossings& crossings) {
    const NOXMABSurLimits box(grid_.ParamAt(cell), grid_.ParamAt({cell[kU] + 1, cell[kV] + 1}), false);
    const RootSearch search(found_.face);
    const Sample centre = search.At(search.SaddlePoint(box));
    if (!centre.IsZero(kDotTolerance)) return JoinBesideSaddle(cell, crossings, centre.value);

    NOXcInterSilh* saddle = found_.AddCrossingPoint(nullptr, centre.uv, nullptr);
    for (const GridEdge& edge : crossings.edges) {
      NOXcConnection& arm = NewConnection();
      arm.saddle = saddle;
      Join(ConnectionOn(edge), arm);
    }
  }

  /// The region of the saddle's sign joins the two corners of that sign across the cell, so each silhouette cuts off
  /// one of the other two corners and joins the two sides that meet there.
  void JoinBesideSaddle(const GridNode& cell, const IsolineGrid::Crossings& crossings, double saddleValue) {
    const auto& [bottom, right, top, left] = crossings.edges;
    if (grid_.ValueAt({cell[kU] + 1, cell[kV]}) * saddleValue < 0) {
      Join(ConnectionOn(bottom), ConnectionOn(right));
      Join(ConnectionOn(top), ConnectionOn(left));
    } else {
      Join(ConnectionOn(left), ConnectionOn(bottom));
      Join(ConnectionOn(right), ConnectionOn(top));
    }
  }

  static bool ClosesRing(NOXcConnection& start) {
    NOXcConnection* connection = &start;
    while (connection->chainNext && connection->chainNext != &start) connection = connection->chainNext;
    return connection->chainNext != nullptr;
  }

  /// Each connection of the ring is traced as its kind and its number: an arm of a saddle by the saddle's place among
  /// the crossing points, a grid edge by its code.
  void ReportBrokenRing(NOXcConnection& start) const {
    constexpr int kGridEdgeKind = 0;
    constexpr int kSaddleArmKind = 1;
    if (!IsTraced(TraceTopic::kSilhouettes, 2)) return;
    Trace(TraceTopic::kSilhouettes, 2, "A silhouette is not correctly defined on the face \n");
    for (NOXcConnection* connection = &start; connection; connection = connection->chainNext) {
      if (connection->saddle) {
        Trace(TraceTopic::kSilhouettes, 2, kSaddleArmKind, ",", SaddleNumber(*connection->saddle), "\n");
      } else {
        Trace(TraceTopic::kSilhouettes, 2, kGridEdgeKind, ",", grid_.CodeOf(connection->edge), "\n");
      }
    }
  }

  int SaddleNumber(const NOXcInterSilh& saddle) const {
    int number = 0;
    for (const NOXcInterSilh& crossing : found_.CrossingPoints()) {
      if (&crossing == &saddle) return number;
      ++number;
    }
    return -1;
  }

  void BuildChain(NOXcConnection& start) {
    NOXcSnode* first = nullptr;
    NOXcSnode* last = nullptr;
    for (NOXcConnection& connection : ConnectionChain(&start)) {
      connection.isUsed = true;
      NOXcSnode& point =
          found_.NewPoint(connection.saddle ? connection.saddle->uv : grid_.RootOnGridEdge(connection.edge));
      if (!first) {
        first = last = &point;
      } else if (last->point.SquareDistanceTo(point.point) > Tol2()) {
        std::exchange(last, &point)->LinkTo(point);
      }
      if (connection.saddle) last->crossing = connection.saddle;
    }
    if (first == last) return;
    if (start.chainPrevious) last->LinkTo(*first);
    found_.AddChain(*first);
  }

  FaceSilhouettes& found_;
  const IsolineGrid& grid_;
  std::vector<NOXcConnection*> byCode_;
  NOXcConnection* first_ = nullptr;
};

void AttachChainEnds(const FaceSilhouettes& found) {
  for (NOXcInterSilh& crossing : found.CrossingPoints()) {
    for (const NOXcSilhSurface& chain : found.Chains()) {
      for (NOXcSnode* end : {chain.first, chain.Last()}) {
        if (end && found.face.SameParam(end->uv, crossing.uv)) end->crossing = &crossing;
      }
    }
  }
}

void DropChainsOutside(FaceSilhouettes& found, const NOXMABSurLimits& box) {
  for (NOXcSilhSurface** link = &found.firstChain; *link;) {
    int inside = 0;
    for (const NOXcSnode& point : (*link)->Points()) inside += box.Contains(point.uv);
    if (inside > 1) {
      link = &(*link)->next;
    } else {
      *link = (*link)->next;
    }
  }
}

}  // namespace

bool BuildChains(FaceSilhouettes& found, const IsolineGrid& grid) {
  ChainBuilder builder(found, grid);
  if (!builder.ConnectCells()) return false;
  builder.ReportOpenChains();
  builder.CheckChains();
  AttachChainEnds(found);
  if (grid.State() == GridState::kEnlarged && found.CrossingPoints().Count() > 0) DropChainsOutside(found, grid.Box());
  return true;
}

void PlaceInterSilhNodes(FaceSilhouettes& found) {
  if (!found.firstChain) return;
  for (NOXcInterSilh& saddle : found.CrossingPoints()) {
    if (saddle.loop) continue;
    if (const auto onBoundary = found.region.FindBoundaryPoint(saddle.uv)) {
      saddle.loop = onBoundary->cosedge->loop;
      saddle.node = onBoundary->cosedge->stretch->SplitAt(onBoundary->param).node;
    } else if (found.region.ClassifyPoint(saddle.uv) == Containment::kInside) {
      saddle.node = &TheModel().NewNode(nullptr, found.face.Surface().EvalPoint(saddle.uv), NodeKind::kInterior);
    }
  }
}
