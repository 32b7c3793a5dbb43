/*
 * Rewrites a model's text while keeping its geometry. Split breaks the text into records, each a
 * keyword with the words after it, a rewrite edits words by their position, and Join prints one
 * record per line. Rewrites that treat records independently go through ChangeEach. ReverseLines,
 * Reorder and PlaceByIdentity walk the records themselves, because they must remember what came
 * earlier in the same body.
 */
#include "tests/support/model_rewriter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <set>
#include <sstream>
#include <stdexcept>
#include <utility>

namespace model_rewrite {
namespace {

constexpr std::array<std::string_view, 7> kKeywords = {"body", "vertex", "edge", "face", "loop", "place", "helix"};

// Positions in a record count the keyword as word 0.
constexpr std::size_t kEdgeCurveKind = 4;    ///< Of an edge record: "edge n start end KIND ...".
constexpr std::size_t kFaceSurfaceKind = 2;  ///< Of a face record: "face SENSE KIND ...".
constexpr std::size_t kWordsPerControlPoint = 4;

using Record = std::vector<std::string>;
using Records = std::vector<Record>;
using Vector = std::array<double, 3>;

// A keyword starts a record wherever it stands, so the line breaks and spacing of the input have
// no effect.
Records Split(std::string_view model) {
  Records records;
  std::istringstream words{std::string(model)};
  for (std::string word; words >> word;) {
    if (std::find(kKeywords.begin(), kKeywords.end(), word) != kKeywords.end()) {
      records.push_back({word});
    } else if (records.empty()) {
      throw std::runtime_error("a model begins with a keyword, not '" + word + "'");
    } else {
      records.back().push_back(word);
    }
  }
  return records;
}

std::string Join(const Records& records) {
  std::string text;
  for (const Record& record : records) {
    for (const std::string& word : record) text += word + ' ';
    // Replaces the space after the last word. There always is one, since Split gives every record
    // at least its keyword.
    text.back() = '\n';
  }
  return text;
}

// Guards the reads: a record that ends too early raises an error naming its keyword instead of
// being read past its end.
const std::string& WordAt(const Record& record, std::size_t at) {
  if (at >= record.size()) throw std::runtime_error("a " + record.front() + " record is cut short");
  return record[at];
}

double NumberAt(const Record& record, std::size_t at) { return std::stod(WordAt(record, at)); }
int IntegerAt(const Record& record, std::size_t at) { return std::stoi(WordAt(record, at)); }

void SetNumber(Record& record, std::size_t at, double value) {
  std::ostringstream number;
  // 17 significant digits are enough for any double to be read back exactly.
  number.precision(17);
  number << value;
  record.at(at) = number.str();
}

Vector VectorAt(const Record& record, std::size_t at) {
  return {NumberAt(record, at), NumberAt(record, at + 1), NumberAt(record, at + 2)};
}

void SetVector(Record& record, std::size_t at, const Vector& value) {
  for (std::size_t i = 0; i < 3; ++i) SetNumber(record, at + i, value[i]);
}

bool IsEdgeOf(const Record& record, std::string_view kind) {
  return record.front() == "edge" && WordAt(record, kEdgeCurveKind) == kind;
}

bool IsFaceOf(const Record& record, std::string_view kind) {
  return record.front() == "face" && WordAt(record, kFaceSurfaceKind) == kind;
}

// Applies `change` to the selected records and leaves the words of the others as they were.
// `selects` is a plain function pointer, so a lambda passed for it cannot capture.
template <class Change>
std::string ChangeEach(std::string_view model, bool (*selects)(const Record&), Change change) {
  Records records = Split(model);
  for (Record& record : records) {
    if (selects(record)) change(record);
  }
  return Join(records);
}

// A line record: "edge n start end line t0 t1 ORIGIN DIRECTION".
constexpr std::size_t kLineRange = 5;
constexpr std::size_t kLineOrigin = 7;
constexpr std::size_t kLineDirection = 10;

bool IsLine(const Record& record) { return IsEdgeOf(record, "line"); }

/// The parameter t of the line becomes `stretch` t + `shift`, for a positive `stretch`.
void Reparameterise(Record& line, double stretch, double shift) {
  // With u = stretch t + shift, the point ORIGIN + t DIRECTION equals (ORIGIN - shift DIRECTION /
  // stretch) + u DIRECTION / stretch. For origin 0, direction 2 and range 0 to 1, a stretch of 2
  // and a shift of 3 give direction 1, origin -3 and range 3 to 5, which still runs from 0 to 2.
  const Vector origin = VectorAt(line, kLineOrigin);
  const Vector direction = VectorAt(line, kLineDirection);
  Vector newOrigin{};
  Vector newDirection{};
  for (std::size_t i = 0; i < 3; ++i) {
    newDirection[i] = direction[i] / stretch;
    newOrigin[i] = origin[i] - shift * newDirection[i];
  }
  for (std::size_t end = 0; end < 2; ++end) {
    SetNumber(line, kLineRange + end, stretch * NumberAt(line, kLineRange + end) + shift);
  }
  SetVector(line, kLineOrigin, newOrigin);
  SetVector(line, kLineDirection, newDirection);
}

/// Where the knots of a spline record begin and end, and where its control points begin.
struct SplineLayout {
  std::size_t firstKnot = 0;
  std::size_t endOfKnots = 0;
  std::size_t pointCount = 0;
};

bool IsSpline(const Record& record) { return IsEdgeOf(record, "spline") || IsFaceOf(record, "spline"); }

// Finds the numbers by counting, as knots and points follow each other without a separator. There
// are count + degree + 1 knots in each direction.
SplineLayout LayoutOf(const Record& spline) {
  if (spline.front() == "edge") {
    // "edge n start end spline degree count knots... points..."
    const std::size_t degree = IntegerAt(spline, 5);
    const std::size_t count = IntegerAt(spline, 6);
    // With degree 3 and 5 points there are 9 knots, in words 7 to 15, and the points begin at word
    // 16.
    return {7, 7 + count + degree + 1, count};
  }
  // "face SENSE spline du dv nu nv uknots... vknots... points..."
  const std::size_t du = IntegerAt(spline, 3);
  const std::size_t dv = IntegerAt(spline, 4);
  const std::size_t nu = IntegerAt(spline, 5);
  const std::size_t nv = IntegerAt(spline, 6);
  // The u and v knots count as one run. Degrees 1 and 2 with 3 by 4 points give 5 + 7 knots, so
  // the 12 points begin at word 19.
  return {7, 7 + nu + du + 1 + nv + dv + 1, nu * nv};
}

// A plane record: "face SENSE plane ORIGIN NORMAL XDIR".
constexpr std::size_t kPlaneNormal = 6;
constexpr std::size_t kPlaneXDirection = 9;

bool IsPlane(const Record& record) { return IsFaceOf(record, "plane"); }

/// `v` turned by `angle` about the unit vector `axis`, right-handed.
Vector Turned(const Vector& v, const Vector& axis, double angle) {
  // The cross product of axis and v, which is the direction in which v starts to turn. Turning x
  // about z by a quarter turn gives y.
  const Vector across = {axis[1] * v[2] - axis[2] * v[1], axis[2] * v[0] - axis[0] * v[2],
                         axis[0] * v[1] - axis[1] * v[0]};
  const double along = axis[0] * v[0] + axis[1] * v[1] + axis[2] * v[2];
  Vector turned{};
  for (std::size_t i = 0; i < 3; ++i) {
    turned[i] = v[i] * std::cos(angle) + across[i] * std::sin(angle) + axis[i] * along * (1 - std::cos(angle));
  }
  return turned;
}

// Turned holds only for an axis of length 1, and a zero vector has no direction to scale.
Vector Unit(const Vector& v) {
  const double length = std::hypot(v[0], v[1], v[2]);
  if (length == 0) throw std::runtime_error("a direction is zero");
  return {v[0] / length, v[1] / length, v[2] / length};
}

/// A shuffle of its own, so that a seed gives the same order with any standard library.
template <class Item>
void Shuffle(std::vector<Item>& items, std::mt19937& random) {
  // Fills the places from the last to the second, each with a random item from those not yet
  // placed. It uses the engine's raw numbers, whose sequence the C++ standard fixes, unlike the
  // result of std::shuffle.
  for (std::size_t i = items.size(); i > 1; --i) std::swap(items[i - 1], items[random() % i]);
}

/// A face record with the helix and loops that follow it.
struct FaceGroup {
  Record face;
  Records helix;
  Records loops;
};

void TurnLoop(Record& loop, std::mt19937& random) {
  // With fewer than two edges there is no other start, and the remainder below would be taken by
  // zero.
  if (loop.size() <= 2) return;
  const std::size_t edges = loop.size() - 1;
  // Lies between 1 and edges - 1, so the loop never keeps its start. With 4 edges and a value of
  // 2, a b c d becomes c d a b; the cyclic order, and with it the winding, stays.
  const std::size_t first = 1 + random() % (edges - 1);
  std::rotate(loop.begin() + 1, loop.begin() + 1 + static_cast<std::ptrdiff_t>(first), loop.end());
}

// Writes the gathered faces in a new order, each followed by its own helix and loops, and empties
// the list for the next body. An empty list draws no random numbers.
void AppendShuffled(std::vector<FaceGroup>& faces, std::mt19937& random, Records& out) {
  Shuffle(faces, random);
  for (FaceGroup& group : faces) {
    out.push_back(group.face);
    out.insert(out.end(), group.helix.begin(), group.helix.end());
    Shuffle(group.loops, random);
    for (Record& loop : group.loops) {
      TurnLoop(loop, random);
      out.push_back(loop);
    }
  }
  faces.clear();
}

}  // namespace

std::string LaidOut(std::string_view model) { return Join(Split(model)); }

std::string ScaleLines(std::string_view model, double factor) {
  // Dividing DIRECTION by 1 / factor multiplies it: a factor of 4 makes DIRECTION four times as
  // long and turns the range 0 to 1 into 0 to 0.25.
  return ChangeEach(model, IsLine, [&](Record& line) { Reparameterise(line, 1 / factor, 0); });
}

std::string ShiftLines(std::string_view model, double shift, double stretch) {
  return ChangeEach(model, IsLine, [&](Record& line) { Reparameterise(line, stretch, shift); });
}

std::string ReverseLines(std::string_view model) {
  Records records = Split(model);
  // Filled as the edges go by, so a body's edges must come before the loops that use them. Cleared
  // at each body, because a number refers to an edge of its own body.
  std::set<int> reversed;  // Edge numbers of the current body.
  for (Record& record : records) {
    if (record.front() == "body") {
      reversed.clear();
    } else if (IsLine(record)) {
      std::swap(record.at(2), record.at(3));
      // Kept because the next line overwrites it. Negating both DIRECTION and t leaves ORIGIN + t
      // DIRECTION in place; the ends also swap so that the range still ascends: 2 to 5 becomes -5
      // to -2.
      const double start = NumberAt(record, kLineRange);
      SetNumber(record, kLineRange, -NumberAt(record, kLineRange + 1));
      SetNumber(record, kLineRange + 1, -start);
      const Vector direction = VectorAt(record, kLineDirection);
      SetVector(record, kLineDirection, {-direction[0], -direction[1], -direction[2]});
      reversed.insert(IntegerAt(record, 1));
    } else if (record.front() == "loop") {
      for (std::size_t at = 1; at < record.size(); ++at) {
        const int use = IntegerAt(record, at);
        // The sign of a use tells the sense in which the loop runs along the edge. Flipping it
        // together with the edge keeps the loop's path.
        if (reversed.contains(std::abs(use))) record[at] = std::to_string(-use);
      }
    }
  }
  return Join(records);
}

// The shape stays because all knots move by the same linear map. `factor` must be positive, or the
// knots would no longer ascend.
std::string MoveKnots(std::string_view model, double factor, double shift) {
  return ChangeEach(model, IsSpline, [&](Record& spline) {
    const SplineLayout layout = LayoutOf(spline);
    for (std::size_t at = layout.firstKnot; at < layout.endOfKnots; ++at) {
      SetNumber(spline, at, factor * NumberAt(spline, at) + shift);
    }
  });
}

std::string ScaleWeights(std::string_view model, double factor) {
  return ChangeEach(model, IsSpline, [&](Record& spline) {
    const SplineLayout layout = LayoutOf(spline);
    for (std::size_t point = 0; point < layout.pointCount; ++point) {
      // The weight is the last of a point's four words. With points from word 16 on, that of point
      // 2 is word 16 + 8 + 3 = 27. A factor common to all weights cancels out of the rational
      // spline.
      const std::size_t weight = layout.endOfKnots + kWordsPerControlPoint * point + 3;
      SetNumber(spline, weight, factor * NumberAt(spline, weight));
    }
  });
}

std::string TurnEllipses(std::string_view model, double turns) {
  // Only whole values of `turns` bring the ends back to the same points of the ellipse.
  const double shift = 2 * std::numbers::pi * turns;
  return ChangeEach(
      model, [](const Record& record) { return IsEdgeOf(record, "ellipse"); },
      [&](Record& ellipse) {
        for (std::size_t end = 0; end < 2; ++end) SetNumber(ellipse, 5 + end, NumberAt(ellipse, 5 + end) + shift);
      });
}

std::string TurnPlanes(std::string_view model, double angle) {
  return ChangeEach(model, IsPlane, [&](Record& plane) {
    // The unit normal serves as the axis only; the record keeps the normal as it was written.
    const Vector normal = Unit(VectorAt(plane, kPlaneNormal));
    SetVector(plane, kPlaneXDirection, Turned(VectorAt(plane, kPlaneXDirection), normal, angle));
  });
}

std::string Reorder(std::string_view model, unsigned seed) {
  std::mt19937 random(seed);
  Records out;
  std::vector<FaceGroup> faces;
  for (Record& record : Split(model)) {
    if (record.front() == "face") {
      faces.push_back({std::move(record), {}, {}});
    } else if (record.front() == "helix" && !faces.empty()) {
      faces.back().helix.push_back(std::move(record));
    } else if (record.front() == "loop" && !faces.empty()) {
      faces.back().loops.push_back(std::move(record));
    } else {
      // Any other record ends the run of faces, so the gathered ones are written before it and
      // never leave their body.
      AppendShuffled(faces, random, out);
      out.push_back(std::move(record));
    }
  }
  // The last body has no record after it to trigger this.
  AppendShuffled(faces, random, out);
  return Join(out);
}

std::string PlaceByIdentity(std::string_view model) {
  const Record kIdentity = {"place", "1", "0", "0", "0", "1", "0", "0", "0", "1", "0", "0", "0"};
  Records out;
  // Starts true so that nothing is inserted before the first body.
  bool placed = true;
  for (Record& record : Split(model)) {
    if (record.front() == "body") {
      // Seeing the next body is what shows that the previous one had no placement, so the identity
      // becomes the last record of that previous body.
      if (!placed) out.push_back(kIdentity);
      placed = false;
    }
    // Must come before the move below, which leaves `record` without its words.
    placed = placed || record.front() == "place";
    out.push_back(std::move(record));
  }
  if (!placed) out.push_back(kIdentity);
  return Join(out);
}

}  // namespace model_rewrite
