#include "hlr/motor/crossings/crossing_search.h"

#include <algorithm>

#include "hlr/motor/crossings/depth_order.h"
#include "hlr/motor/model/model.h"

namespace {

bool ShareStrips(const NOXcMedge& a, const NOXcFiledPiece& b) {
  return (a.stripsX & b.stripsX) != 0 && (a.stripsY & b.stripsY) != 0;
}

bool IsFiled(const NOXcMedge& piece) { return piece.filing != nullptr; }

bool EndsAtContact(const NOXcMedge& piece) {
  return (!piece.previous && piece.stretch->startNode->IsContact()) ||
         (!piece.next && piece.stretch->endNode->IsContact());
}

/// How far apart in the view two pieces may lie and still meet.
double MarginBetween(const NOXcMedge& piece, const NOXcFiledPiece& contour) {
  if (!HasSeveralEntities()) return 0;
  const NOXcHedge* owner = piece.stretch->owner;
  if (owner && contour.hasOwner && owner->entity != contour.entity) return Tol10();
  return EndsAtContact(piece) ? Tol() : 0;
}

/// How far from a contour piece's box the chord of a straight piece may pass and still be crossed with it. A chord
/// through a corner of the box meets it only up to the rounding of view coordinates, which grows with the model's size;
/// and the corner is often the end of the contour, where the box of the next contour piece is met across the corner
/// just as doubtfully.
double CornerMargin() { return kMathTolerance * motorState.modelSize; }

/// No margin between two pieces is wider. Boxes farther apart are told apart without going to the pieces' records.
double WidestMargin() { return HasSeveralEntities() ? std::max(Tol(), Tol10()) : 0; }

/// One piece on its way through the cells.
struct Probe {
  explicit Probe(NOXcMedge& piece) : piece(piece), box(piece.ExtendBox()) {}

  bool MayPassBehind(const NOXcFiledPiece& contour) const { return box.low.z <= contour.box.high.z; }

  bool MayCross(const NOXcFiledPiece& contour) const {
    return box.Overlaps2D(contour.box, WidestMargin()) && box.Overlaps2D(contour.box, MarginBetween(piece, contour)) &&
           (piece.IsCurved() ||
            contour.box.IsIntersectingSegment2D(piece.viewStart, piece.ViewEnd(), CornerMargin())) &&
           piece.stretch->Adjacent(*contour.stretch);
  }

  NOXcMedge& piece;
  NOXMABMathBoxf box;
};

class CrossingSearch {
 public:
  explicit CrossingSearch(NOXcCellGrid& grid) : grid_(grid) {}

  /// For a piece that is no contour: it can only be hidden.
  void CrossPieceAlongCells(NOXcMedge& piece) {
    const Probe probe(piece);
    ForEachNewPartner(probe, [&](const NOXcFiledPiece& filed) {
      if (piece.stretch->box->low.z > filed.stretchHighestDepth) return DismissAll(filed, *piece.stretch);
      if (probe.MayPassBehind(filed) && probe.MayCross(filed)) Cross(piece, filed, false);
    });
  }

  /// For a piece of a contour. Two of them are tested once, and the one behind gets the jump.
  void CrossPieceInCells(NOXcMedge& piece) {
    const Probe probe(piece);
    ForEachNewPartner(probe, [&](const NOXcFiledPiece& filed) {
      const bool isMutual = filed.stretchUndecided;
      if (isMutual && filed.serial < piece.serial) return;
      if ((isMutual || probe.MayPassBehind(filed)) && probe.MayCross(filed)) Cross(piece, filed, isMutual);
    });
  }

  std::vector<EdgeContact> contacts;

 private:
  template <class Visit>
  void ForEachNewPartner(const Probe& probe, Visit visit) {
    NOXcMedge& piece = probe.piece;
    for (const NOXcCell2D* cell : grid_.MarkMedgeCells(piece, probe.box)) {
      for (const NOXcMedgeInCell& link : cell->Pieces()) {
        NOXcFiledPiece& partner = *link.record;
        if (partner.lastPartner == &piece || partner.lastPartner == piece.stretch) continue;
        partner.lastPartner = &piece;
        if (partner.stretch != piece.stretch && ShareStrips(piece, partner)) visit(partner);
      }
    }
  }

  /// Dismisses every piece of the filed piece's stretch.
  static void DismissAll(const NOXcFiledPiece& contour, const NOXcSedge& inFront) {
    for (NOXcFiledPiece* filed = contour.firstOfStretch; filed; filed = filed->nextOfStretch) {
      filed->lastPartner = &inFront;
    }
  }

  void Cross(NOXcMedge& piece, const NOXcFiledPiece& filed, bool isMutual) {
    NOXcMedge& contour = *filed.piece;
    if (const SharedEnd end = piece.SharesEndWith(contour); end != SharedEnd::kNone) {
      if (MarginBetween(piece, filed) > 0 && contour.IsDegenerate()) {
        piece.stretch->AddJump(end == SharedEnd::kStart ? piece.param : piece.GetEndParam(), &contour, contour.param);
      }
    } else {
      // Each crossing of a pair that crosses twice changes the count on its own. A silhouette, though, is traced
      // only to within its stray from the true contour, and two crossings of it by an edge of its own face, close
      // together, may be a touch that the tracing turned into a weave: there neither changes the count.
      const AtMostTwo<CrossingParams> crossings = piece.IntersectInView(contour);
      if (crossings.size() == 2 && IsWeaveOfOwnSilhouette(*piece.stretch, *contour.stretch)) return;
      for (const CrossingParams& crossing : crossings) Record(piece, contour, crossing, isMutual);
    }
  }

  static bool IsWeaveOfOwnSilhouette(const NOXcSedge& stretch, const NOXcSedge& contour) {
    return (stretch.IsSilhouette() || contour.IsSilhouette()) && stretch.CommonFace(contour).region != nullptr;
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
