#include "tests/drawings/moved_drawing.h"

#include <complex>
#include <numbers>
#include <random>

#include "host/topology/editing.h"

namespace {

using Complex = std::complex<double>;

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
  const NOXvector otherAxis = std::abs(toEye.x()) < std::abs(toEye.y()) ? NOXvector(1, 0, 0) : NOXvector(0, 1, 0);
  const NOXposition beside = view.target + cross(toEye, otherAxis);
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

}  // namespace

NOXtransf RandomMotion(unsigned seed, double reach) {
  std::mt19937 generator(seed);
  const auto signedUnit = [&] { return 2.0 * generator() / std::mt19937::max() - 1; };
  const NOXvector axis{signedUnit(), signedUnit(), signedUnit()};
  const NOXvector shift{signedUnit(), signedUnit(), signedUnit()};
  return rotate_transf(std::numbers::pi * signedUnit(), axis) * translate_transf(reach * shift);
}

TimedDrawing DrawMoved(Model& model, const View& view, const NOXtransf& motion) {
  for (ModelBody& body : model.bodies) Move(body, motion);
  const View moved{view.eye * motion, view.target * motion, view.perspective};
  TimedDrawing drawn = DrawModel(model, moved);
  const Complex back = BackToPaper(view, moved, motion);
  Multiply(drawn.drawing.visible, back);
  Multiply(drawn.drawing.hidden, back);
  return drawn;
}
