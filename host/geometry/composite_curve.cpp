/*
 * Lays curve pieces end to end on one parameter line and passes evaluation on to the piece
 * concerned. The constructor checks the pieces and their joints and fills starts_, the running
 * total of range lengths. For evaluation, piece_at searches that table and local then converts to
 * the piece's own parameter, while param and bound go through the pieces in turn.
 */
#include "host/geometry/composite_curve.h"

#include <algorithm>
#include <limits>

#include "host/geometry/invalid_geometry.h"
#include "host/services/messages.h"

namespace {

NOXposition StartOf(const curve_piece& piece) {
  return piece.shape->eval_position(piece.reversed ? piece.range.end_pt() : piece.range.start_pt());
}

NOXposition EndOf(const curve_piece& piece) {
  return piece.shape->eval_position(piece.reversed ? piece.range.start_pt() : piece.range.end_pt());
}

}  // namespace

composite_curve::composite_curve(std::vector<curve_piece> given, double joinTolerance)
    : pieces(std::move(given)), joinTolerance_(joinTolerance) {
  require_valid_geometry(!pieces.empty());
  starts_.push_back(0);
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const curve_piece& piece = pieces[i];
    require_valid_geometry(piece.shape && piece.range.finite() && piece.range.length() > 0);
    // The previous round has already checked the piece before, so its end can be evaluated here.
    require_valid_geometry(i == 0 || same_point(EndOf(pieces[i - 1]), StartOf(piece), joinTolerance_));
    starts_.push_back(starts_.back() + piece.range.length());
  }
  closed_ = same_point(EndOf(pieces.back()), StartOf(pieces.front()), joinTolerance_);
}

std::size_t composite_curve::piece_at(double t) const {
  // Leaving the first and last entries out of the search keeps the index valid for parameters
  // beyond the ends. With starts 0, 2, 5: t = -1 gives piece 0, while t = 2 and t = 9 give piece
  // 1.
  const auto after = std::upper_bound(starts_.begin() + 1, starts_.end() - 1, t);
  return static_cast<std::size_t>(after - starts_.begin()) - 1;
}

double composite_curve::local(std::size_t piece, double t) const {
  const NOXinterval& range = pieces[piece].range;
  const double along = t - starts_[piece];
  // A reversed piece with range [4, 7] that starts at 2 maps t = 3 to 7 - 1 = 6.
  return pieces[piece].reversed ? range.end_pt() - along : range.start_pt() + along;
}

curve_point composite_curve::eval(double t, int order) const {
  if (closed_) t = nearest_equivalent(t, param_range().mid_pt(), param_period());
  const std::size_t piece = piece_at(t);
  curve_point point = pieces[piece].shape->eval(local(piece, t), order);
  // Running backwards negates the first derivative; the second keeps its sign, since the factor -1
  // enters it twice.
  if (pieces[piece].reversed) point.first = -point.first;
  return point;
}

double composite_curve::param(const NOXposition& point) const {
  double best = 0;
  double nearest = std::numeric_limits<double>::infinity();
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const curve_piece& piece = pieces[i];
    double s = piece.shape->param_near(point, piece.range.mid_pt());
    // The search works on the whole shape and may end outside the stretch that belongs to this
    // piece.
    s = std::clamp(s, piece.range.start_pt(), piece.range.end_pt());
    const double gap = distance(piece.shape->eval_position(s), point);
    // On a tie, as at a joint, the earlier piece wins.
    if (gap >= nearest) continue;
    nearest = gap;
    best = starts_[i] + (piece.reversed ? piece.range.end_pt() - s : s - piece.range.start_pt());
  }
  return best;
}

NOXbox composite_curve::bound(const NOXinterval& range) const {
  NOXbox box;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const NOXinterval over = range & NOXinterval(starts_[i], starts_[i + 1]);
    if (over.empty()) continue;
    const double a = local(i, over.start_pt()), b = local(i, over.end_pt());
    // On a reversed piece a is the larger, so the two are put in order.
    box |= pieces[i].shape->bound({std::min(a, b), std::max(a, b)});
  }
  return box;
}

curve_ptr composite_curve::transformed(const NOXtransf& placement) const {
  std::vector<curve_piece> moved = pieces;
  for (curve_piece& piece : moved) piece.shape = piece.shape->transformed(placement);
  // The gaps at the joints scale with the curve, so the tolerance must too, or an enlarged copy
  // could fail the constructor's check.
  return std::make_shared<composite_curve>(std::move(moved), joinTolerance_ * std::abs(placement.scaling()));
}

curve_ptr sg_composite_curve(std::vector<curve_piece> pieces, double joinTolerance) {
  try {
    return std::make_shared<composite_curve>(std::move(pieces), joinTolerance);
  } catch (const tolm_exception&) {
    sys_error(ApiError::kBadGeometry);
  }
}
