/*
 * Reads true drawings from a text file and measures how far a drawn one departs from them.
 * FindWrongInk compares the two drawings in both directions through Uncovered: the lines of one go
 * into Ink grids, the other is cut into dashes, and a dash is kept when its middle has no ink near
 * it. The length of the kept dashes, in tolerances, becomes the amount of wrong ink.
 * DistanceToLines stands apart and measures directly, without a grid.
 */
#include "tests/support/drawing_check.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <span>
#include <sstream>
#include <stdexcept>
#include <unordered_map>

namespace {

// Bounds the work and memory that one segment can cost: with dashes of at most 0.01, a segment
// longer than 1000 is refused.
constexpr double kMostDashesInSegment = 100'000;
constexpr double kCellSideInTolerances = 4;

// A start point and the step to the end point. The step must not be zero, since SquaredDistanceTo
// divides by its square; ForEachDash keeps to this because a segment of no length gets a count of
// 0 and so no dash.
struct Dash {
  double x, y, dx, dy;

  PaperPoint Middle() const { return {x + dx / 2, y + dy / 2}; }

  double SquaredDistanceTo(PaperPoint point) const {
    const double px = point.x - x, py = point.y - y;
    // The foot of the perpendicular as a fraction of the dash, clamped so that beyond either end
    // the distance is to that end point.
    const double t = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return (px - t * dx) * (px - t * dx) + (py - t * dy) * (py - t * dy);
  }
};

/// Cuts the lines into dashes no longer than `longest`.
template <class Visit>
void ForEachDash(std::span<const Polyline> lines, double longest, Visit visit) {
  for (const Polyline& line : lines) {
    for (std::size_t end = 1; end < line.size(); ++end) {
      const PaperPoint from = line[end - 1], to = line[end];
      const double count = std::ceil(std::hypot(to.x - from.x, to.y - from.y) / longest);
      // Written as a negated comparison so that NaN, which fails every comparison, is refused
      // along with infinity and huge counts.
      if (!(count <= kMostDashesInSegment)) throw std::runtime_error("a line runs far outside the scene");
      for (int i = 0; i < count; ++i) {
        const double dx = (to.x - from.x) / count, dy = (to.y - from.y) / count;
        visit(Dash{from.x + i * dx, from.y + i * dy, dx, dy});
      }
    }
  }
}

/// The points within a tolerance of some lines, found through a grid of square cells.
class Ink {
 public:
  Ink(std::span<const Polyline> lines, double tolerance)
      : tolerance_(tolerance), side_(kCellSideInTolerances * tolerance) {
    ForEachDash(lines, side_, [this](const Dash& dash) { Add(dash); });
  }

  // Looking into the point's own cell is enough, because Add has entered every dash in all cells
  // that its reach touches.
  bool Covers(PaperPoint point) const {
    const auto cell = cells_.find(Key(CellOf(point.x), CellOf(point.y)));
    return cell != cells_.end() && std::any_of(cell->second.begin(), cell->second.end(), [&](const Dash& dash) {
             return dash.SquaredDistanceTo(point) <= tolerance_ * tolerance_;
           });
  }

 private:
  // Distinct for cells whose numbers fit in 32 bits. Beyond that two cells may share a key, which
  // only adds candidates, as Covers still measures each distance.
  static std::int64_t Key(std::int64_t column, std::int64_t row) { return (column << 32) ^ row; }
  std::int64_t CellOf(double coordinate) const { return std::llround(std::floor(coordinate / side_)); }

  // Enters the dash in each cell that its bounding box, widened by the tolerance, overlaps.
  // Without the widening, a point just across a cell border from the dash would be missed.
  void Add(const Dash& dash) {
    const auto [left, right] = std::minmax({dash.x, dash.x + dash.dx});
    const auto [bottom, top] = std::minmax({dash.y, dash.y + dash.dy});
    for (auto column = CellOf(left - tolerance_); column <= CellOf(right + tolerance_); ++column) {
      for (auto row = CellOf(bottom - tolerance_); row <= CellOf(top + tolerance_); ++row) {
        cells_[Key(column, row)].push_back(dash);
      }
    }
  }

  double tolerance_;
  double side_;
  std::unordered_map<std::int64_t, std::vector<Dash>> cells_;
};

/// The dashes of `drawing` for which `other` has no line.
std::vector<Polyline> Uncovered(const Drawing& drawing, const Drawing& other, double tolerance) {
  // A visible dash needs visible ink, while a hidden one may also lie under visible ink. A true
  // hidden line drawn as visible is thus not missing, but its drawn dashes are extra.
  const Ink visible(other.visible, tolerance);
  const Ink hidden(other.hidden, tolerance);
  std::vector<Polyline> uncovered;
  const auto keep = [&](const Dash& d) { uncovered.push_back({{d.x, d.y}, {d.x + d.dx, d.y + d.dy}}); };
  // Dashes here are at most one tolerance long, so the middle can stand for the whole dash: its
  // ends are no more than half a tolerance away.
  ForEachDash(drawing.visible, tolerance, [&](const Dash& dash) {
    if (!visible.Covers(dash.Middle())) keep(dash);
  });
  ForEachDash(drawing.hidden, tolerance, [&](const Dash& dash) {
    if (!hidden.Covers(dash.Middle()) && !visible.Covers(dash.Middle())) keep(dash);
  });
  return uncovered;
}

double LengthOfDashes(const std::vector<Polyline>& dashes) {
  double length = 0;
  for (const Polyline& dash : dashes) length += std::hypot(dash[1].x - dash[0].x, dash[1].y - dash[0].y);
  return length;
}

NOXposition ReadPosition(std::istream& words) {
  double x = 0, y = 0, z = 0;
  if (!(words >> x >> y >> z)) throw std::runtime_error("a view lacks its eye or its target");
  return {x, y, z};
}

ExpectedView ReadViewHeading(std::istream& words, double tolerance) {
  std::string name, projection;
  words >> name >> projection;
  // The braces matter: they guarantee evaluation from left to right, so the first position read is
  // the eye and the second the target.
  return {name, {ReadPosition(words), ReadPosition(words), projection == "perspective"}, tolerance, {}};
}

Polyline ReadPolyline(std::istream& words) {
  Polyline line;
  for (PaperPoint point; words >> point.x >> point.y;) line.push_back(point);
  return line;
}

}  // namespace

std::vector<ExpectedView> ReadViews(const std::string& path) {
  std::ifstream file(path);
  std::string keyword;
  double tolerance = 0;
  // The tolerance comes once, ahead of all views, and is copied into each of them.
  if (!(file >> keyword >> tolerance) || keyword != "tolerance") throw std::runtime_error("cannot read " + path);

  std::vector<ExpectedView> views;
  for (std::string rest; file >> keyword && std::getline(file, rest);) {
    std::istringstream words(rest);
    if (keyword == "view") {
      views.push_back(ReadViewHeading(words, tolerance));
    } else if (keyword == "visible" && !views.empty()) {
      // Lines belong to the latest view heading; one that comes before any heading ends in the
      // error below.
      views.back().drawing.visible.push_back(ReadPolyline(words));
    } else if (keyword == "hidden" && !views.empty()) {
      views.back().drawing.hidden.push_back(ReadPolyline(words));
    } else {
      std::string message = path + ": unexpected ";
      throw std::runtime_error(message += keyword);
    }
  }
  return views;
}

WrongInk FindWrongInk(const Drawing& drawn, const Drawing& expected, double tolerance) {
  WrongInk wrong{Uncovered(expected, drawn, tolerance), Uncovered(drawn, expected, tolerance)};
  // For example, at tolerance 0.5, two missing dashes of 0.5 and an extra one of 0.25 give 1.25 /
  // 0.5 = 2.5.
  wrong.amount = (LengthOfDashes(wrong.missing) + LengthOfDashes(wrong.extra)) / tolerance;
  return wrong;
}

double DistanceToLines(const PaperPoint& point, const std::vector<Polyline>& lines) {
  // Stays infinite when no line has two points.
  double nearest = std::numeric_limits<double>::infinity();
  for (const Polyline& line : lines) {
    for (std::size_t i = 1; i < line.size(); ++i) {
      const PaperPoint& a = line[i - 1];
      const PaperPoint& b = line[i];
      // The floor keeps a segment of no length from dividing 0 by 0: `along` becomes 0 and the
      // distance is to its one point.
      const double square = std::max((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y), 1e-300);
      const double along = std::clamp(((point.x - a.x) * (b.x - a.x) + (point.y - a.y) * (b.y - a.y)) / square, 0., 1.);
      nearest = std::min(nearest, std::hypot(point.x - a.x - along * (b.x - a.x), point.y - a.y - along * (b.y - a.y)));
    }
  }
  return nearest;
}
