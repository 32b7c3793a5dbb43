/*
 * Writes a drawing as SVG text. ToSvg measures the extent of all lines, derives the size of a
 * pixel in model units from it, and passes both on to the writers. Coordinates stay in model units
 * and the viewBox scales them, so margin, strokes and dashes are multiplied by the pixel. Hidden
 * lines go first because SVG paints later elements over earlier ones.
 */
#include "examples/draw/svg.h"

#include <algorithm>
#include <limits>
#include <string_view>
#include <utility>

#include "examples/draw/number_text.h"

namespace {

// The longer side of the drawing gets these pixels, and the margin is added on every side. A
// drawing of 20 by 10 has a pixel of 0.025 and a margin of 1, and comes out at 880 by 480 pixels.
constexpr double kPixelsAcross = 800;
constexpr double kMarginPixels = 40;

/// The text of the document as it grows. A number is written as a stream of precision 9 would write it, but without
/// the stream's cost per number.
class SvgText {
 public:
  SvgText& operator<<(std::string_view text) {
    text_.append(text);
    return *this;
  }

  SvgText& operator<<(char letter) {
    text_.push_back(letter);
    return *this;
  }

  // An int would be ambiguous between this overload and the one for char, so numbers must arrive
  // as doubles.
  SvgText& operator<<(double number) {
    AppendNumber(text_, number);
    return *this;
  }

  std::string Take() { return std::move(text_); }

 private:
  std::string text_;
};

/// The rectangle round a drawing's lines.
struct Extent {
  static constexpr double kFar = std::numeric_limits<double>::infinity();
  // Starts inside out, so that the first point sets all four sides. Without points Size() is minus
  // infinity.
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
  // No points, or all in one place, would give no usable pixel to divide by, so a square of 2 by 2
  // stands in. A level line passes, since the longer side counts.
  return extent.Size() > 0 ? extent : Extent{-1, 1, -1, 1};
}

void WriteFrame(SvgText& out, const Extent& extent, double pixel) {
  const double margin = kMarginPixels * pixel;
  const double x = extent.left - margin;
  // With y negated the top edge has the smallest y: lines from 2 to 5 fill -5 to -2.
  const double y = -extent.top - margin;
  const double width = extent.right - extent.left + 2 * margin;
  const double height = extent.top - extent.bottom + 2 * margin;
  out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width / pixel << "\" height=\"" << height / pixel
      << "\" viewBox=\"" << x << ' ' << y << ' ' << width << ' ' << height << "\">\n";
  out << "<rect x=\"" << x << "\" y=\"" << y << "\" width=\"" << width << "\" height=\"" << height
      << "\" fill=\"white\"/>\n";
}

void WriteStyle(SvgText& out, double pixel) {
  out << "<style>\n"
      << "polyline { fill: none; stroke-linejoin: round }\n"
      << ".visible { stroke: black; stroke-linecap: round; stroke-width: " << 2 * pixel << " }\n"
      << ".hidden { stroke: #999; stroke-width: " << 0.8 * pixel << "; stroke-dasharray: " << 6 * pixel << ' '
      << 4 * pixel << " }\n"
      << "</style>\n";
}

void WriteLines(SvgText& out, const char* cssClass, const std::vector<Polyline>& lines) {
  for (const Polyline& line : lines) {
    out << "<polyline class=\"" << cssClass << "\" points=\"";
    // Comparing addresses picks out the first point, which takes no space before it.
    for (const PaperPoint& point : line) out << (&point == line.data() ? "" : " ") << point.x << ',' << -point.y;
    out << "\"/>\n";
  }
}

}  // namespace

std::string ToSvg(const Drawing& drawing) {
  const Extent extent = ExtentOf(drawing);
  const double pixel = extent.Size() / kPixelsAcross;
  SvgText out;
  WriteFrame(out, extent, pixel);
  WriteStyle(out, pixel);
  WriteLines(out, "hidden", drawing.hidden);
  WriteLines(out, "visible", drawing.visible);
  out << "</svg>\n";
  return out.Take();
}
