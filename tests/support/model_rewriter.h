#pragma once

#include <string>
#include <string_view>
#include <vector>

/// Rewrites of the text of a model (docs/model_format.md) that describe the very same geometry: each changes how
/// curves and surfaces are parameterised, or how the records are laid out, and nothing of the shapes. Numbers are
/// written with 17 digits, so that the only rounding is that of the arithmetic of the rewrite itself. Each throws
/// `std::runtime_error` for a text that is not a model.
namespace model_rewrite {

/// The text laid out as the rewrites lay it out, with nothing changed: a rewrite that finds nothing to change gives
/// this.
std::string LaidOut(std::string_view model);

/// Every line's DIRECTION times `factor`, its range divided by it.
std::string ScaleLines(std::string_view model, double factor);
/// Every line's parameter t becomes `stretch` t + `shift`: the range maps so, DIRECTION is divided by `stretch`, and
/// ORIGIN moves back along it.
std::string ShiftLines(std::string_view model, double shift, double stretch);
/// Every line runs the other way: its vertices swap, and the loops that use it use it against its new sense.
std::string ReverseLines(std::string_view model);
/// Every knot of every spline curve and surface becomes `factor` k + `shift`.
std::string MoveKnots(std::string_view model, double factor, double shift);
/// Every weight of every spline curve and surface times `factor`.
std::string ScaleWeights(std::string_view model, double factor);
/// Every ellipse's range moved by `turns` whole turns.
std::string TurnEllipses(std::string_view model, double turns);
/// Every plane's x direction turned by `angle` about its normal.
std::string TurnPlanes(std::string_view model, double angle);
/// The faces of each body, and the loops of each face, in another order, and each loop starting at another edge; a
/// seed gives the same order everywhere.
std::string Reorder(std::string_view model, unsigned seed);
/// An identity placement for every body that has none.
std::string PlaceByIdentity(std::string_view model);

}  // namespace model_rewrite
