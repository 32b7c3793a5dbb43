#include "hlr/motor/crossings/crossing_search.h"

#include "hlr/motor/crossings/depth_order.h"
#include "hlr/motor/model/model.h"

namespace {

bool ShareStrips(const NOXcMedge& a, const NOXcMedge& b) {
  return (a.stripsX & b.stripsX) != 0 && (a.stripsY & b.stripsY) != 0;
}

bool IsFiled(const NOXcMedge& piece) { return piece.lastPartner != nullptr; }

bool EndsAtContact(const NOXcMedge& piece) {
  return (!piece.previous && piece.stretch->startNode->IsContact()) ||
         (!piece.next && piece.stretch->endNode->IsContact());
}

/// How far apart in the view two pieces may lie and still meet.
double MarginBetween(const NOXcMedge& piece, const NOXcMedge& contour) {
  if (!HasSeveralEntities()) return 0;
  if (piece.stretch->IsOfOtherEntity(*contour.stretch)) return Tol10();
  return EndsAtContact(piece) ? Tol() : 0;
}

/// One piece on its way through the cells.
struct Probe {
  Probe(NOXcMedge& piece, const NOXMABMathBoxf& box) : piece(piece), box(box) {}

  bool MayPassBehind(const Probe& other) const { return box.low.z <= other.box.high.z; }

  /// The same tests against the box of the other's stretch, which holds the boxes of all its pieces and is already
  /// made: most pairs fail them, so a piece's box is made only for a partner that passes.
  bool MayPassBehindAny(const NOXcSedge& contour) const { return box.low.z <= contour.box->high.z; }
  bool MayMeetAny(const NOXcMedge& contour) const {
    return box.Overlaps2D(*contour.stretch->box, MarginBetween(piece, contour));
  }

  bool MayCross(const Probe& contour) const {
    return box.Overlaps2D(contour.box, MarginBetween(piece, contour.piece)) &&
           (piece.IsCurved() || contour.box.IsIntersectingSegment2D(piece.viewStart, piece.ViewEnd())) &&
           piece.stretch->Adjacent(*contour.piece.stretch);
  }

  NOXcMedge& piece;
  NOXMABMathBoxf box;
};

class CrossingSearch {
 public:
  explicit CrossingSearch(NOXcCellGrid& grid) : grid_(grid), boxes_(motorState.pieceCount) {}

  /// For a piece that is no contour: it can only be hidden.
  void CrossPieceAlongCells(NOXcMedge& piece) {
    const Probe probe(piece, BoxOf(piece));
    ForEachNewPartner(piece, [&](NOXcMedge& partner) {
      if (piece.stretch->box->low.z > partner.stretch->box->high.z) return DismissAll(*partner.stretch, *piece.stretch);
      if (!probe.MayPassBehindAny(*partner.stretch) || !probe.MayMeetAny(partner)) return;
      const Probe contour(partner, BoxOf(partner));
      if (probe.MayPassBehind(contour) && probe.MayCross(contour)) Cross(piece, partner, false);
    });
  }

  /// For a piece of a contour. Two of them are tested once, and the one behind gets the jump.
  void CrossPieceInCells(NOXcMedge& piece) {
    const Probe probe(piece, BoxOf(piece));
    ForEachNewPartner(piece, [&](NOXcMedge& partner) {
      const bool isMutual = partner.stretch->IsUndecided();
      if (isMutual && partner.serial < piece.serial) return;
      if (!(isMutual || probe.MayPassBehindAny(*partner.stretch)) || !probe.MayMeetAny(partner)) return;
      const Probe contour(partner, BoxOf(partner));
      if ((isMutual || probe.MayPassBehind(contour)) && probe.MayCross(contour)) Cross(piece, partner, isMutual);
    });
  }

  std::vector<EdgeContact> contacts;

 private:
  template <class Visit>
  void ForEachNewPartner(NOXcMedge& piece, Visit visit) {
    for (const NOXcCell2D* cell : grid_.MarkMedgeCells(piece)) {
      for (const NOXcMedgeInCell& link : cell->Pieces()) {
        NOXcMedge& partner = *link.record;
        if (partner.lastPartner == &piece || partner.lastPartner == piece.stretch) continue;
        partner.lastPartner = &piece;
        if (partner.stretch != piece.stretch && ShareStrips(piece, partner)) visit(partner);
      }
    }
  }

  /// A piece is met again in every cell that it shares with another, and its box takes an arc's extremes.
  const NOXMABMathBoxf& BoxOf(NOXcMedge& piece) {
    if (piece.serial >= boxes_.size()) boxes_.resize(piece.serial + 1);
    NOXMABMathBoxf& box = boxes_[piece.serial];
    if (box.IsEmpty()) box = piece.ExtendBox();
    return box;
  }

  static void DismissAll(const NOXcSedge& contour, const NOXcSedge& inFront) {
    for (NOXcMedge& piece : contour.Pieces()) {
      if (IsFiled(piece)) piece.lastPartner = &inFront;
    }
  }

  void Cross(NOXcMedge& piece, NOXcMedge& contour, bool isMutual) {
    if (const SharedEnd end = piece.SharesEndWith(contour); end != SharedEnd::kNone) {
      if (MarginBetween(piece, contour) > 0 && contour.IsDegenerate()) {
        piece.stretch->AddJump(end == SharedEnd::kStart ? piece.param : piece.GetEndParam(), &contour, contour.param);
      }
    } else if (const auto crossing = piece.IntersectInView(contour)) {
      Record(piece, contour, *crossing, isMutual);
    }
  }

  void Record(NOXcMedge& piece, NOXcMedge& contour, CrossingParams crossing, bool isMutual) {
    const DepthOrder order = CrossingTest(piece, contour, crossing);
    if (order == DepthOrder::kTouching) {
      contacts.push_back({piece.stretch->owner, contour.stretch->owner, crossing});
    } else if (order == DepthOrder::kBehind) {
      piece.stretch->AddJump(crossing.param, &contour, crossing.otherParam);
    } else if (order == DepthOrder::kInFront && isMutual) {
      contour.stretch->AddJump(crossing.otherParam, &piece, crossing.param);
    }
  }

  NOXcCellGrid& grid_;
  std::vector<NOXMABMathBoxf> boxes_;  ///< By the pieces' serials; an empty box is not made yet.
};

template <class Visit>
void ForEachUndecidedPiece(Visit visit) {
  TheModel().ForEachStretch([&](const NOXcSedge& stretch) {
    if (!stretch.IsUndecided()) return;
    for (NOXcMedge& piece : stretch.Pieces()) visit(piece);
  });
}

}  // namespace

void FileContourPieces(NOXcCellGrid& grid) {
  TheModel().ForEachStretch([&](const NOXcSedge& stretch) {
    if (stretch.owner->auxiliary || stretch.state == StretchState::kSeenEndOn || stretch.ContourSum() == 0) return;
    for (NOXcMedge& piece : stretch.Pieces()) grid.AddMedge(piece);
  });
}

std::vector<EdgeContact> FindCrossings(NOXcCellGrid& grid) {
  CrossingSearch search(grid);
  ForEachUndecidedPiece([&](NOXcMedge& piece) {
    if (!IsFiled(piece)) search.CrossPieceAlongCells(piece);
  });
  ForEachUndecidedPiece([&](NOXcMedge& piece) {
    if (IsFiled(piece)) search.CrossPieceInCells(piece);
  });
  grid.ReleaseMedgeLinks();
  return std::move(search.contacts);
}
