/*
 * Projects points onto two unit vectors square to the line of sight; eye and target must differ to
 * give it a direction.
 */
#include "examples/draw/view.h"

namespace {

NOXvector RightOf(const NOXvector& toEye) {
  constexpr double kNearlyAlongZ = 0.001;
  const NOXvector right = cross({0, 0, 1}, toEye);
  // The length is the sine of the angle to z. Seen from straight above, right becomes -y and up
  // becomes x.
  return normalise(right.len() < kNearlyAlongZ ? cross({1, 0, 0}, toEye) : right);
}

}  // namespace

PaperProjection::PaperProjection(const View& view)
    : view_(view),
      eyeDistance_(distance(view.eye, view.target)),
      toEye_(normalise(view.eye - view.target)),
      right_(RightOf(toEye_)),
      up_(cross(toEye_, right_)) {}

PaperPoint PaperProjection::operator()(const NOXposition& point) const {
  const NOXvector offset = point - view_.target;
  // With the eye 10 away, a point 5 nearer to it is doubled; one level with the eye would divide
  // by zero.
  const double scale = view_.perspective ? eyeDistance_ / (eyeDistance_ - dot(offset, toEye_)) : 1;
  return {scale * dot(offset, right_), scale * dot(offset, up_)};
}
