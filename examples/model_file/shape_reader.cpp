/*
 * Turns the words of edge, face and placement records into curves, surfaces and transforms. A
 * keyword selects the reader of a shape, which takes its numbers from the shared WordReader in the
 * order of the text. That order rests on the language: braces evaluate their items from left to
 * right, while the arguments of a call in parentheses may be evaluated in any order. So no such
 * call here has more than one argument that reads.
 */
#include "examples/model_file/shape_reader.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "host/geometry/analytic_curves.h"
#include "host/geometry/analytic_surfaces.h"
#include "host/geometry/spline_curve.h"
#include "host/geometry/spline_surface.h"

namespace {

// Three coordinates and a weight.
constexpr std::size_t kWordsPerControlPoint = 4;
constexpr double kTurn = 2 * std::numbers::pi;
constexpr double kInfinity = std::numeric_limits<double>::infinity();

/// The start of most records: a point, an axis through it, and a vector across that.
struct Frame {
  NOXposition origin;
  NOXunit_vector axis;
  // Keeps the length it was read with, unlike the axis: for an ellipse that length is the major
  // radius.
  NOXvector across;
};

// Direction() refuses a zero vector, so there is a length to divide by when the axis is
// normalised.
Frame ReadFrame(WordReader& words) { return {words.Point(), normalise(words.Direction()), words.Direction()}; }

// Real() has already refused anything that is not finite, so comparing with zero is enough. The
// text in `what` begins the message.
double ReadPositive(WordReader& words, const char* what) {
  const double value = words.Real();
  if (value <= 0) words.Fail(std::string(what) + " must be positive");
  return value;
}

NOXinterval ReadRange(WordReader& words) {
  const double start = words.Real();
  const double end = words.Real();
  // Equal ends pass here, so a range may have no length.
  if (end < start) words.Fail("the parameter range runs backwards");
  return {start, end};
}

// A basis has size + degree + 1 knots: 4 control points of degree 3 need 8. The size must come
// from Count(), which bounds it by the length of the text before anything is allocated.
spline_basis ReadKnots(WordReader& words, int degree, int size) {
  spline_basis basis{degree, std::vector<double>(static_cast<std::size_t>(size) + degree + 1)};
  for (double& knot : basis.knots) knot = words.Real();
  return basis;
}

std::vector<control_point> ReadControlPoints(WordReader& words, std::size_t count) {
  std::vector<control_point> points(count);
  for (control_point& point : points) point = {words.Point(), ReadPositive(words, "a weight")};
  return points;
}

EdgeShape ReadLine(WordReader& words) {
  const NOXinterval range = ReadRange(words);
  // Read into a variable of its own: as an argument beside Direction() it might be read second and
  // get the wrong numbers.
  const NOXposition origin = words.Point();
  return {std::make_shared<straight>(origin, words.Direction(), range), range};
}

/// Far from zero the spacing of doubles grows: a million million turns on, an angle is only known to a thousandth of
/// a radian. The ends of an arc must be known to within the kernel's resolution on the ellipse.
bool EndsAreKnown(const NOXinterval& range, double largestRadius) {
  // The end farther from zero has the coarser spacing. For a range from 0 to 8 the next double
  // after 8 is about 1.8e-15 away, which on a radius of 100 makes 1.8e-13.
  const double farthest = std::max(std::abs(range.start_pt()), std::abs(range.end_pt()));
  return (std::nextafter(farthest, kInfinity) - farthest) * largestRadius <= NOXresabs;
}

EdgeShape ReadEllipse(WordReader& words) {
  const NOXinterval range = ReadRange(words);
  // The margin lets a full turn pass when its ends were rounded in the text.
  if (range.length() > kTurn + NOXresfit) words.Fail("the arc is longer than a full turn");
  const auto [centre, normal, major] = ReadFrame(words);
  const double ratio = ReadPositive(words, "the ratio");
  // The ratio scales the major radius to give the other one, and it may exceed 1. With a major
  // radius of 5, a ratio of 2 gives 10 as the largest radius and a ratio of 0.5 leaves 5.
  if (!EndsAreKnown(range, std::max(ratio, 1.0) * major.len())) words.Fail("the arc's angles are too far from zero");
  return {std::make_shared<ellipse>(centre, normal, major, ratio), range};
}

// The text gives no range for a spline, unlike a line or an ellipse; it is taken from the finished
// curve. A degree needs at least one control point more than its own number.
EdgeShape ReadSplineCurve(WordReader& words) {
  const int degree = words.Integer(1, kMaxSplineDegree);
  const int size = words.Count(degree + 1, kWordsPerControlPoint);
  spline_basis basis = ReadKnots(words, degree, size);
  const curve_ptr shape = std::make_shared<spline_curve>(std::move(basis), ReadControlPoints(words, size));
  return {shape, shape->param_range()};
}

// The pitch may be zero or negative as far as this reader goes, but the turns must be positive.
// The range is an angle from zero: 2.5 turns end at 5 pi, about 15.7.
curve_ptr ReadHelix(WordReader& words) {
  const auto [origin, axis, start] = ReadFrame(words);
  const double pitch = words.Real();
  const double turns = ReadPositive(words, "the number of turns");
  return std::make_shared<helix>(origin, axis, start, pitch, NOXinterval(0, kTurn * turns));
}

surface_ptr ReadSplineSurface(WordReader& words) {
  const int uDegree = words.Integer(1, kMaxSplineDegree);
  const int vDegree = words.Integer(1, kMaxSplineDegree);
  const int rows = words.Count(uDegree + 1, kWordsPerControlPoint);
  // Each column holds a point for every row, so with 4 rows it takes 16 words. Count() divides by
  // this number, so an absurd count is refused before the two sizes are multiplied.
  const int columns = words.Count(vDegree + 1, kWordsPerControlPoint * rows);
  spline_basis uBasis = ReadKnots(words, uDegree, rows);
  spline_basis vBasis = ReadKnots(words, vDegree, columns);
  std::vector<control_point> points = ReadControlPoints(words, static_cast<std::size_t>(rows) * columns);
  // Stays empty unless a helix follows the control points.
  spline_origin origin;
  if (words.Accept("helix")) origin = {"sweepsur-spline", ReadHelix(words)};
  return std::make_shared<spline>(std::move(uBasis), std::move(vBasis), std::move(points), std::move(origin));
}

surface_ptr ReadPlane(WordReader& words) {
  const auto [origin, normal, xDirection] = ReadFrame(words);
  return std::make_shared<plane>(origin, normal, xDirection);
}

surface_ptr ReadCone(WordReader& words) {
  const auto [centre, axis, major] = ReadFrame(words);
  const double ratio = ReadPositive(words, "the ratio");
  return std::make_shared<cone>(centre, axis, major, ratio, words.Real());
}

surface_ptr ReadSphere(WordReader& words) {
  const auto [centre, pole, xDirection] = ReadFrame(words);
  return std::make_shared<sphere>(centre, pole, xDirection, ReadPositive(words, "the radius"));
}

surface_ptr ReadTorus(WordReader& words) {
  const auto [centre, axis, xDirection] = ReadFrame(words);
  const double major = ReadPositive(words, "the major radius");
  return std::make_shared<torus>(centre, axis, xDirection, major, ReadPositive(words, "the minor radius"));
}

// FailUnknown does not return, so there is no value to give after it. "spline" is missing here
// because ReadSurface takes it first.
surface_ptr ReadAnalyticSurface(WordReader& words) {
  const std::string_view kind = words.Word();
  if (kind == "plane") return ReadPlane(words);
  if (kind == "cone") return ReadCone(words);
  if (kind == "sphere") return ReadSphere(words);
  if (kind == "torus") return ReadTorus(words);
  words.FailUnknown(kind);
}

}  // namespace

EdgeShape ReadEdgeShape(WordReader& words) {
  const std::string_view kind = words.Word();
  if (kind == "line") return ReadLine(words);
  if (kind == "ellipse") return ReadEllipse(words);
  if (kind == "spline") return ReadSplineCurve(words);
  // An apex yields a null curve, by which ReadEdge tells it from the other shapes.
  if (kind != "apex") words.FailUnknown(kind);
  return {};
}

// A spline surface reads its own helix and keeps it. After any other surface the helix is read and
// dropped, since its words would otherwise stand where the next loop or record is expected.
surface_ptr ReadSurface(WordReader& words) {
  if (words.Accept("spline")) return ReadSplineSurface(words);
  surface_ptr shape = ReadAnalyticSurface(words);
  // Only a spline surface has a use for its path.
  if (words.Accept("helix")) ReadHelix(words);
  return shape;
}

NOXtransf ReadPlacement(WordReader& words) {
  // The file's matrix acts on columns, the kernel's on rows.
  const NOXmatrix linear = NOXmatrix{words.Vector(), words.Vector(), words.Vector()}.transpose();
  // Twelve numbers in all: the three rows of the matrix, then the translation.
  const NOXtransf placement = NOXtransf::from_linear(linear, words.Vector());
  if (placement.shear()) words.Fail("the placement is not a rotation or mirror with a uniform scale");
  return placement;
}
