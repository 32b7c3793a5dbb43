// Whole computations on gallery bodies, seen from wild views, with wild options and placements: each call fails and
// leaves the bodies as they were, or gives results of finite points. Nothing may be let out, and nothing may be lost.

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "PublicInterfaces/tavik_api.h"
#include "examples/model_file/model_file.h"
#include "tests/fuzz/byte_source.h"
#include "tests/fuzz/fuzz_checks.h"

namespace {

// The first byte of an input picks a part by its place here, as that byte modulo the 12 names.
// Moving or adding a name therefore changes which part a kept input means.
constexpr std::array kParts = {"box",  "cylinder", "sphere", "torus",      "cone",         "drilled_shaft",
                               "tube", "bracket",  "spring", "wavy_sheet", "linked_rings", "half_pipe_sheet"};

/// Read once for the whole run.
const std::string& ModelText(const char* part) {
  static std::map<std::string, std::string> texts;
  // An empty text marks a part not yet read. The reference handed out stays good through later
  // calls, because a map leaves its elements in place when others are added.
  std::string& text = texts[part];
  if (text.empty()) {
    std::ifstream file(std::string(TAVIK_SOURCE_DIR) + "/tests/data/parts/" + part + ".model");
    std::ostringstream read;
    read << file.rdbuf();
    text = read.str();
    // A file that cannot be opened leaves the text empty, and the run stops here instead of going
    // on without a model.
    FUZZ_REQUIRE(!text.empty());
  }
  return text;
}

// Takes one byte for the kind of number, then none, two or eight for the number itself. Once the
// input is spent this gives -500, not 0: the kind is 0, and `Between` returns its low end.
double Coordinate(ByteSource& input) {
  switch (input.Choice(6)) {
    case 0:
      return input.Between(-500, 500);
    case 1:
      return input.Between(-1, 1);
    case 2:
      return input.Between(-1, 1) * 1e12;
    case 3:
      return 0;
    case 4:
      return input.Between(-1, 1) * 1e-9;
    default:
      return input.AnyDouble();
  }
}

// Braces read their elements in order.
NOXposition Point(ByteSource& input) { return {Coordinate(input), Coordinate(input), Coordinate(input)}; }
NOXvector Vector(ByteSource& input) { return {Coordinate(input), Coordinate(input), Coordinate(input)}; }
NOXmatrix Matrix(ByteSource& input) { return {Vector(input), Vector(input), Vector(input)}; }

/// The eye far away, on the target, inside the body, or anywhere.
NOXposition Eye(ByteSource& input, const NOXposition& target) {
  switch (input.Choice(4)) {
    case 0:
      return target;
    case 1:
      return {input.Between(-5, 5), input.Between(-5, 5), input.Between(-5, 5)};
    case 2: {
      const double x = input.Between(-1, 1);
      // The z part of 1 keeps the vector from having no length, whatever the bytes say, so the eye
      // goes 1e12 away from the target in a definite direction.
      return target + 1e12 * normalise(NOXvector{x, input.Between(-1, 1), 1});
    }
    default:
      return Point(input);
  }
}

// Reads that would share one argument list are taken in statements of their own, since C++ leaves
// the order of arguments open. Kind 5 falls through to the default placement.
NOXtransf Placement(ByteSource& input) {
  const unsigned kind = input.Choice(6);
  if (kind == 0) {
    const double angle = input.Between(-7, 7);
    const NOXvector axis = Vector(input);
    return rotate_transf(angle, axis) * translate_transf(Vector(input));
  }
  if (kind == 1) return NOXtransf({{1, 0, 0}, {0, 1, 0}, {0, 0, 0}}, Vector(input));  // Singular.
  if (kind == 2) {
    const double xShear = input.Between(-3, 3);
    const double zShear = input.Between(-3, 3);
    return NOXtransf({{1, xShear, 0}, {0, 1, 0}, {0, zShear, 1}}, Vector(input));
  }
  if (kind == 3) return scale_transf(Coordinate(input));
  if (kind == 4) {
    const NOXmatrix affine = Matrix(input);
    const NOXvector translation = Vector(input);
    return NOXtransf(affine, translation, Coordinate(input));
  }
  return {};
}

tavik_options Options(ByteSource& input) {
  tavik_options options;
  if (input.Choice(2) == 0) return options;
  options.set_sag_resolution(input.Choice(3) == 0 ? 0 : Coordinate(input));
  options.set_resolution(Coordinate(input));
  // The first range reaches past both ends of [-1, 1], so values that no cosine can have turn up
  // often, next to those that one can.
  options.set_smooth_cosine(input.Choice(2) == 0 ? input.Between(-1.5, 1.5) : Coordinate(input));
  options.set_self_calibrate(input.Choice(3));
  options.set_hidden_line_style(static_cast<tavik_hidden_line_style>(input.Choice(4)));
  options.set_self_approx_surface(input.Choice(2));
  return options;
}

// Casts without asking for the type, so it must be given lists of `TAVIK_EDGE` alone. The
// coordinates lie in a row, three to a point: 4 points are read as values 0 to 11.
bool PointsAreFinite(const ENTITY_LIST& results) {
  for (const ENTITY* result : results) {
    const auto& edge = static_cast<const TAVIK_EDGE&>(*result);
    for (int i = 0; i < 3 * edge.GetNPoints(); ++i)
      if (!std::isfinite(edge.GetVal(i))) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ByteSource input({data, size});
  // Counted before the model is parsed, so that the bodies themselves are part of the balance
  // checked at the end.
  const std::size_t entitiesBefore = LiveEntities();
  const Model model = ParseModel(ModelText(kParts[input.Choice(kParts.size())]));
  const ENTITY_LIST bodies = model.body_list();

  // The lists below hold pointers to these elements. A deque leaves its elements where they are
  // when it grows at the end, which a vector does not promise. Both are declared outside the `if`
  // so that they outlast the computation.
  std::deque<NOXtransf> placements;
  std::deque<qiv_body_occurrence> occurrences;
  VOID_LIST scene;
  const bool placed = input.Choice(2) == 0;
  if (placed) {
    for (ENTITY* body : bodies) {
      VOID_LIST transforms;
      for (unsigned i = input.Choice(3) + 1; i > 0; --i) transforms.add(&placements.emplace_back(Placement(input)));
      scene.add(&occurrences.emplace_back(body, transforms));
    }
  }
  const NOXposition target = input.Choice(2) == 0 ? NOXposition{} : Point(input);
  const NOXposition eye = Eye(input, target);
  const int perspective = static_cast<int>(input.Choice(2));
  const int token = static_cast<int>(input.Choice(3));
  tavik_options options = Options(input);

  // Taken after every other input is read and right before the call, so that a difference after a
  // failure can come from the call alone.
  const std::string before = SavedText(bodies);
  ENTITY_LIST results;
  const outcome result = placed ? api_tavik_compute(scene, token, eye, target, perspective, results, &options)
                                : api_tavik_compute(bodies, token, eye, target, perspective, results, &options);
  if (result.ok()) {
    FUZZ_REQUIRE(PointsAreFinite(results));
    ENTITY_LIST retrieved;
    TAVIK_CAMERA* camera = nullptr;
    FUZZ_REQUIRE(api_tavik_retrieve(bodies, token, retrieved, camera).ok());
    // With token 0 the number of retrieved edges is left open; with 1 or 2 it must match what the
    // computation gave.
    FUZZ_REQUIRE(token == 0 || retrieved.count() == results.count());
    FUZZ_REQUIRE(api_tavik_clean(bodies, token).ok());
    DeleteAll(retrieved);
    if (camera != nullptr) FUZZ_REQUIRE(InApiFrame([&] { camera->lose(); }).ok());
  } else {
    FUZZ_REQUIRE(results.count() == 0);
    FUZZ_REQUIRE(SavedText(bodies) == before);
  }
  // Deleted apart from `retrieved`, so the two lists must not share an edge. Both outcomes come
  // through here, and the bodies go last, before the count.
  DeleteAll(results);
  DeleteAll(bodies);
  FUZZ_REQUIRE(LiveEntities() == entitiesBefore);
  return 0;
}
