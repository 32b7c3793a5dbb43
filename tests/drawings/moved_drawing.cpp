/*
 * Draws a model after moving it and its view by the same motion, then maps the resulting lines
 * back onto the paper of the unmoved view. One complex factor, worked out from the two views
 * alone, does that mapping for visible and hidden lines alike. The remaining code makes the
 * variations: repeatable motions from a seed, and model text with its reference directions turned.
 */
#include "tests/drawings/moved_drawing.h"

#include <complex>
#include <numbers>
#include <optional>
#include <random>
#include <sstream>
#include <utility>
#include <vector>

#include "host/topology/editing.h"

namespace {

using Complex = std::complex<double>;

// Transforms act on the right of points, so a placement P becomes M⁻¹PM: a moved point pM then
// goes to pPM, which is where its old image pP is carried by M.
void Move(ModelBody& body, const NOXtransf& motion) {
  body.body->set_transform(new TRANSFORM(motion));
  check_outcome(api_change_body_trans(body.body, nullptr));
  for (NOXtransf& placement : body.placements) placement = motion.inverse() * placement * motion;
}

Complex OnPaper(const NOXposition& point, const View& view) {
  const auto [x, y] = PaperProjection(view)(point);
  return {x, y};
}

/// The two papers differ by a turn and a scale about the target, which is a product with a complex number.
Complex BackToPaper(const View& view, const View& moved, const NOXtransf& motion) {
  const NOXvector toEye = view.eye - view.target;
  // Crossing with the axis along which the eye lies less keeps the product from vanishing. With
  // toEye (391, 0, 0) this picks y, and the point beside the target is offset by (0, 0, 391).
  const NOXvector otherAxis = std::abs(toEye.x()) < std::abs(toEye.y()) ? NOXvector(1, 0, 0) : NOXvector(0, 1, 0);
  const NOXposition beside = view.target + cross(toEye, otherAxis);
  // For example, a point at 3 on the first paper and at 6i on the second gives -0.5i, a quarter
  // turn back at half size.
  return OnPaper(beside, view) / OnPaper(beside * motion, moved);
}

void Multiply(std::vector<Polyline>& lines, Complex factor) {
  for (Polyline& line : lines) {
    for (PaperPoint& point : line) {
      const Complex product = factor * Complex(point.x, point.y);
      point = {product.real(), product.imag()};
    }
  }
}

/// Reads three numbers from `words`, starting at `at`.
NOXvector VectorAt(const std::vector<std::string>& words, std::size_t at) {
  return {std::stod(words.at(at)), std::stod(words.at(at + 1)), std::stod(words.at(at + 2))};
}

void WriteVectorAt(std::vector<std::string>& words, std::size_t at, const NOXvector& vector) {
  for (int i = 0; i < 3; ++i) {
    std::ostringstream number;
    // Seventeen significant digits let a double survive the trip through text unchanged.
    number.precision(17);
    number << vector[i];
    words.at(at + i) = number.str();
  }
}

/// Where the reference direction follows the surface's keyword, and where the axis that it turns about does; for a
/// cone only when it is circular, since its reference direction is also its major axis.
std::optional<std::pair<std::size_t, std::size_t>> ReferenceAndAxis(const std::vector<std::string>& words,
                                                                    std::size_t keyword) {
  // Three numbers of position follow the keyword, then the axis at +4 and the reference direction
  // at +7.
  const std::string& word = words[keyword];
  if (word == "plane" || word == "sphere" || word == "torus") return std::pair(keyword + 7, keyword + 4);
  if (word == "cone" && std::stod(words.at(keyword + 10)) == 1) return std::pair(keyword + 7, keyword + 4);
  return std::nullopt;
}

}  // namespace

std::string TurnReferenceDirections(std::string_view modelText, double angle) {
  std::istringstream stream{std::string(modelText)};
  std::vector<std::string> words;
  for (std::string word; stream >> word;) words.push_back(word);
  for (std::size_t at = 0; at < words.size(); ++at) {
    const auto found = ReferenceAndAxis(words, at);
    if (!found) continue;
    const auto [reference, axis] = *found;
    // Three words replace three, so later indices stay valid.
    WriteVectorAt(words, reference, VectorAt(words, reference) * rotate_transf(angle, VectorAt(words, axis)));
  }
  std::string text;
  for (const std::string& word : words) text += word + ' ';
  return text;
}

NOXtransf RandomMotion(unsigned seed, double reach) {
  std::mt19937 generator(seed);
  // Scales the generator's output directly to -1 to 1, since the standard distributions may differ
  // between libraries. The order of the draws is part of what a seed means: axis, shift, then
  // angle.
  const auto signedUnit = [&] { return 2.0 * generator() / std::mt19937::max() - 1; };
  const NOXvector axis{signedUnit(), signedUnit(), signedUnit()};
  const NOXvector shift{signedUnit(), signedUnit(), signedUnit()};
  return rotate_transf(std::numbers::pi * signedUnit(), axis) * translate_transf(reach * shift);
}

TimedDrawing DrawMoved(Model& model, const View& view, const NOXtransf& motion) {
  // A second call with the same model would move it again, while `view` is moved only once.
  for (ModelBody& body : model.bodies) Move(body, motion);
  const View moved{view.eye * motion, view.target * motion, view.perspective};
  TimedDrawing drawn = DrawModel(model, moved);
  const Complex back = BackToPaper(view, moved, motion);
  Multiply(drawn.drawing.visible, back);
  Multiply(drawn.drawing.hidden, back);
  return drawn;
}
