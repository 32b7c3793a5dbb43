#include "hlr/motor/records/records.h"
#include "hlr/motor/view/view.h"

namespace {

/// Twice the area of the triangle of a piece's three view points, below which it is drawn as flat.
constexpr double kFlatArea = 1e-6;
/// In `Tol`: the square of the shortest chord in the view that still has a direction.
constexpr double kShortestSquareChord = 0.1;

bool IsProjected(const NOXcMedge& piece) {
  return piece.kind != PieceKind::kUnprojected && piece.kind != PieceKind::kMiddleInSpace;
}

/// End pieces hang on nodes, which can move.
bool IsInner(const NOXcMedge& piece) { return piece.previous && piece.next; }

/// Moves the start of a piece to the middle between its two neighbouring boundaries.
void CentreStart(NOXcMedge& piece) {
  piece.param = ParamBetween(0.5, piece.previous->param, piece.GetEndParam());
  piece.point = piece.stretch->PointAt(piece.param);
  piece.kind = piece.previous->kind = PieceKind::kUnprojected;
}

NOXcMedge* StepOnFace(const NOXcMedge& piece, const NOXcSloop& loop, bool withLoop) {
  const NOXcCosedge* cosedge = loop.region ? piece.stretch->FindCosedgeOnLoop(*loop.region) : nullptr;
  if (!cosedge) return nullptr;
  if (NOXcMedge* neighbour = cosedge->RunsForward() == withLoop ? piece.next : piece.previous) return neighbour;

  const NOXcCosedge* beyond = withLoop ? cosedge->next : cosedge->previous;
  if (!beyond) return nullptr;
  return beyond->RunsForward() == withLoop ? beyond->stretch->firstPiece : beyond->stretch->lastPiece;
}

bool EndsAt(const NOXcMedge& piece, const NOXcNode& node, double tolerance) {
  const NOXcSedge& stretch = *piece.stretch;
  return (!piece.previous && NOXcNode::SamePoint(node.point, stretch.startNode->point, tolerance)) ||
         (!piece.next && NOXcNode::SamePoint(node.point, stretch.endNode->point, tolerance));
}

/// An arc can bulge out past its three view points, and a box without the bulge misses crossings there: the points
/// of its circle that lie farthest along x and y are added when they lie on the arc, on the middle's side of the chord.
void AddBulge(const NOXcMedge& piece, NOXMABMathBoxf& box) {
  const auto circle = piece.ArcOfPiece();
  if (!circle) return;
  const NOXMABMath2DPoint start = Flat(piece.viewStart);
  const NOXMABMath2DVector chord = Flat(piece.ViewEnd()) - start;
  const double middleSide = Cross(chord, Flat(piece.middle) - start);
  const double radius = std::sqrt(circle->squareRadius);
  for (const NOXMABMath2DVector& toExtreme : {NOXMABMath2DVector{radius, 0}, NOXMABMath2DVector{-radius, 0},
                                              NOXMABMath2DVector{0, radius}, NOXMABMath2DVector{0, -radius}}) {
    const NOXMABMath2DPoint extreme = circle->centre + toExtreme;
    if (Cross(chord, extreme - start) * middleSide > 0) box.AddPoint({extreme.x, extreme.y, piece.middle.z});
  }
}

}  // namespace

NOXcMedge& NOXcMedge::InsertAfter(const NOXMABCrvParam& at, const NOXMABMathPoint& start) {
  auto& inserted = *new NOXcMedge(*stretch, at, start);
  inserted.previous = this;
  inserted.next = next;
  (next ? next->previous : stretch->lastPiece) = &inserted;
  next = &inserted;
  return inserted;
}

NOXcMedge& NOXcMedge::SplitAt(const NOXMABCrvParam& at) {
  NOXcMedge& inserted = InsertAfter(at, stretch->PointAt(at));
  kind = PieceKind::kUnprojected;
  if (previous) CentreStart(*this);
  if (inserted.next) CentreStart(*inserted.next);
  return inserted;
}

NOXMABMathBoxf NOXcMedge::ExtendBox() {
  if (kind == PieceKind::kUnprojected) return {};
  NOXMABMathBoxf box(viewStart, ViewEnd());
  if (kind != PieceKind::kMiddleInsideBox) {
    kind = box.AddPoint(middle) ? PieceKind::kMiddleOutsideBox : PieceKind::kMiddleInsideBox;
  }
  AddBulge(*this, box);
  return box;
}

NOXcMedge* NOXcMedge::NextOnFace(const NOXcSloop& loop) const { return StepOnFace(*this, loop, true); }
NOXcMedge* NOXcMedge::PreviousOnFace(const NOXcSloop& loop) const { return StepOnFace(*this, loop, false); }

SharedEnd NOXcMedge::SharesEndWith(const NOXcMedge& other) const {
  if (stretch == other.stretch) {
    return next == &other ? SharedEnd::kEnd : previous == &other ? SharedEnd::kStart : SharedEnd::kNone;
  }
  const double tolerance = stretch->IsOfOtherEntity(*other.stretch) ? Tol10() : Tol();
  if (!previous && EndsAt(other, *stretch->startNode, tolerance)) return SharedEnd::kStart;
  if (!next && EndsAt(other, *stretch->endNode, tolerance)) return SharedEnd::kEnd;
  return SharedEnd::kNone;
}

bool NOXcMedge::IsDegenerate() const {
  return Flat(viewStart).SquareDistanceTo(Flat(ViewEnd())) < kShortestSquareChord * Tol();
}

bool NOXcMedge::IsFlatInView() const {
  if (stretch->straight || !IsCurved()) return true;
  const NOXMABMath2DPoint end = Flat(ViewEnd());
  return std::abs(Cross(end - Flat(viewStart), Flat(middle) - end)) < kFlatArea;
}

void NOXcSedge::ProjectPieces() {
  if (!startNode || !endNode) return;
  const NOXcView& view = TheView();
  projectedEnd = view.ProjectModelPoint(endNode->point);
  for (NOXcMedge& piece : Pieces()) {
    if (IsProjected(piece) && IsInner(piece)) continue;
    const bool knowsMiddle = piece.kind == PieceKind::kMiddleInSpace;
    piece.viewStart = view.ProjectModelPoint(piece.previous ? piece.point : startNode->point);
    piece.middle = view.ProjectModelPoint(knowsMiddle ? piece.middle : PointAt(piece.ParamAtRatio(0.5)));
    piece.kind = PieceKind::kProjected;
  }
}

const NOXMABMathBoxf& NOXcSedge::ComputeBox() {
  box->SetToEmpty();
  for (NOXcMedge& piece : Pieces()) box->AddBox(piece.ExtendBox());
  return *box;
}

double NOXcSedge::TotalLength() const {
  double length = 0;
  for (const NOXcMedge& piece : Pieces()) length += piece.Length();
  return length;
}
