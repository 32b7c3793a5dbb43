#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <sstream>
#include <string>

#include "examples/model_file/model_file.h"
#include "host/topology/editing.h"
#include "host/topology/queries.h"

namespace {

/// A disc of radius `radius` whose rim is two half circles, their angles moved by `turns` whole turns.
std::string DiscTurnedBy(double turns, double radius) {
  const double shift = 2 * std::numbers::pi * turns;
  std::ostringstream text;
  text.precision(17);
  text << "body sheet vertex 1 " << radius << " 0 0 vertex 2 " << -radius << " 0 0\n";
  for (int half = 0; half < 2; ++half) {
    text << "edge " << half + 1 << ' ' << half + 1 << ' ' << 2 - half << " ellipse " << shift + half * std::numbers::pi
         << ' ' << shift + (half + 1) * std::numbers::pi << " 0 0 0 0 0 1 " << radius << " 0 0 1\n";
  }
  text << "face forward plane 0 0 0 0 0 1 1 0 0 loop 1 2\n";
  return text.str();
}

std::string ErrorOf(const std::string& text) {
  try {
    ParseModel(text);
  } catch (const ModelFileError& error) {
    return error.what();
  }
  return "no error";
}

// An angle far from zero is stored coarsely: the spacing of doubles at 2 pi 1e12 is about 1e-3. Where it no longer
// places the ends of an arc within 1e-6, the arc is refused; nearer, its ends meet their vertices.
TEST(EllipseRange, IsRefusedWhereItsAnglesNoLongerPlaceItsEnds) {
  const struct {
    double turns;
    double radius;
    bool refused;
  } kCases[] = {{0, 5, false},       {-3, 5, false},  {1e6, 5, false}, {1e6, 1e4, true},
                {1e9, 0.001, false}, {1e12, 5, true}, {-1e12, 5, true}};
  for (const auto& [turns, radius, refused] : kCases) {
    SCOPED_TRACE(testing::Message() << turns << " turns, radius " << radius);
    const std::string text = DiscTurnedBy(turns, radius);
    if (refused) {
      EXPECT_EQ(ErrorOf(text), "line 2: the arc's angles are too far from zero");
      continue;
    }
    const Model model = ParseModel(text);
    for (const EDGE* edge : members_of<EDGE>(model.bodies.at(0).body, get_edges)) {
      const curve& rim = edge->geometry()->equation();
      EXPECT_LE(distance(rim.eval_position(edge->start_param()), edge->start_pos()), 1e-6 * std::max(radius, 1.0));
      EXPECT_LE(distance(rim.eval_position(edge->end_param()), edge->end_pos()), 1e-6 * std::max(radius, 1.0));
    }
    for (const ModelBody& body : model.bodies) delete_entity(body.body);
  }
}

}  // namespace
