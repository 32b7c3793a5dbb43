#include "examples/draw/svg.h"

#include <algorithm>
#include <limits>
#include <sstream>

namespace {

constexpr int kDigits = 9;
constexpr double kPixelsAcross = 800;
constexpr double kMarginPixels = 40;

/// The rectangle round a drawing's lines.
struct Extent {
  static constexpr double kFar = std::numeric_limits<double>::infinity();
  double left = kFar, right = -kFar, bottom = kFar, top = -kFar;

  void Include(const std::vector<Polyline>& lines) {
    for (const Polyline& line : lines) {
      for (const auto& [x, y] : line) {
        left = std::min(left, x);
        right = std::max(right, x);
        bottom = std::min(bottom, y);
        top = std::max(top, y);
      }
    }
  }

  double Size() const { return std::max(right - left, top - bottom); }
};

Extent ExtentOf(const Drawing& drawing) {
  Extent extent;
  extent.Include(drawing.visible);
  extent.Include(drawing.hidden);
  return extent.Size() > 0 ? extent : Extent{-1, 1, -1, 1};
}

void WriteFrame(std::ostream& out, const Extent& extent, double pixel) {
  const double margin = kMarginPixels * pixel;
  const double x = extent.left - margin;
  const double y = -extent.top - margin;
  const double width = extent.right - extent.left + 2 * margin;
  const double height = extent.top - extent.bottom + 2 * margin;
  out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width / pixel << "\" height=\"" << height / pixel
      << "\" viewBox=\"" << x << ' ' << y << ' ' << width << ' ' << height << "\">\n";
  out << "<rect x=\"" << x << "\" y=\"" << y << "\" width=\"" << width << "\" height=\"" << height
      << "\" fill=\"white\"/>\n";
}

void WriteStyle(std::ostream& out, double pixel) {
  out << "<style>\n"
      << "polyline { fill: none; stroke-linejoin: round }\n"
      << ".visible { stroke: black; stroke-linecap: round; stroke-width: " << 2 * pixel << " }\n"
      << ".hidden { stroke: #999; stroke-width: " << 0.8 * pixel << "; stroke-dasharray: " << 6 * pixel << ' '
      << 4 * pixel << " }\n"
      << "</style>\n";
}

void WriteLines(std::ostream& out, const char* cssClass, const std::vector<Polyline>& lines) {
  for (const Polyline& line : lines) {
    out << "<polyline class=\"" << cssClass << "\" points=\"";
    for (const PaperPoint& point : line) out << (&point == line.data() ? "" : " ") << point.x << ',' << -point.y;
    out << "\"/>\n";
  }
}

}  // namespace

std::string ToSvg(const Drawing& drawing) {
  const Extent extent = ExtentOf(drawing);
  const double pixel = extent.Size() / kPixelsAcross;
  std::ostringstream out;
  out.precision(kDigits);
  WriteFrame(out, extent, pixel);
  WriteStyle(out, pixel);
  WriteLines(out, "hidden", drawing.hidden);
  WriteLines(out, "visible", drawing.visible);
  out << "</svg>\n";
  return out.str();
}
