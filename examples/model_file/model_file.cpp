/*
 * Builds the bodies of a model from its text. ParseModel runs ReadBodies inside an API frame, and
 * ReadBodies gives each body a fresh BodyReader on the same WordReader, so the position in the
 * text passes from one body to the next. A BodyReader makes entities through its builder as it
 * reads, and later records name earlier ones by number. It also notes the line of each record. The
 * records of all bodies meet in one ModelRecords, which CheckModel examines once the whole text is
 * read.
 */
#include "examples/model_file/model_file.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "examples/model_file/model_checks.h"
#include "examples/model_file/shape_reader.h"
#include "host/geometry/invalid_geometry.h"
#include "host/services/api_frame.h"
#include "host/topology/builder.h"

namespace {

/// How far an edge may end from its vertex: ten times the gaps that imported models are known to have.
constexpr double kWidestGap = 10 * NOXresfit;

/// Reads the records of one body, after the word "body".
class BodyReader {
 public:
  /// The records read are added to `model`.
  BodyReader(WordReader& words, ModelRecords& model) : words_(words), model_(model) {}

  // The order of the loops is the order the text must keep: edges name vertices and loops name
  // edges, so what is named has to exist already. A vertex record after the first edge ends up at
  // the check for an unexpected word.
  ModelBody Read() {
    ModelBody result{builder_.body(), ReadChoice("solid", "sheet"), {}};
    while (words_.Accept("vertex")) ReadVertex();
    while (words_.Accept("edge")) ReadEdge();
    while (words_.Accept("face")) ReadFace();
    while (words_.Accept("place")) result.placements.push_back(ReadPlacement(words_));
    // Word() takes the word before the failure, so that the message gives the line of this word
    // and not of the one before it.
    if (!words_.Peek().empty() && words_.Peek() != "body") words_.FailUnknown(words_.Word());
    CheckComplete(result);
    LoseUnusedVertices();
    AddRecordsTo(model_);
    return result;
  }

 private:
  struct EdgeRecord {
    EDGE* edge;
    int line;
  };

  /// True for the first word, false for the second.
  bool ReadChoice(std::string_view first, std::string_view second) {
    const std::string_view word = words_.Word();
    if (word != first && word != second) words_.FailUnknown(word);
    return word == first;
  }

  // Records carry their own number, which must be the next one. After two vertices, the third has
  // to say 3, and any other number is out of range.
  void ReadOwnNumber(std::size_t recordsBefore) {
    const int expected = static_cast<int>(recordsBefore) + 1;
    words_.Integer(expected, expected);
  }

  void ReadVertex() {
    ReadOwnNumber(vertices_.size());
    // Noted before the coordinates are read, since these may run on to later lines.
    const int line = words_.line();
    vertices_.push_back(builder_.add_vertex(words_.Point()));
    records_.vertices.push_back({vertices_.back(), line});
  }

  // Numbers start at 1 and the vector at 0. Without vertices the range 1 to 0 is empty, so that
  // any number is refused.
  VERTEX* ReadVertexNumber() { return vertices_[words_.Integer(1, static_cast<int>(vertices_.size())) - 1]; }

  void ReadEdge() {
    ReadOwnNumber(edges_.size());
    const int line = words_.line();
    VERTEX* const start = ReadVertexNumber();
    VERTEX* const end = ReadVertexNumber();
    const auto [shape, range] = ReadEdgeShape(words_);
    // A missing curve means the word was "apex". The record still names two vertices, which then
    // have to be the same one.
    if (!shape && start != end) words_.Fail("an apex has only one vertex");
    EDGE* const edge = shape ? builder_.add_edge(start, end, shape, range) : builder_.add_apex(start);
    if (shape) MeasureGaps(*edge, line);
    edges_.push_back({edge, line});
    records_.edges.push_back({edge, line});
  }

  // Needs an edge with a curve, as it evaluates that curve at both ends of the edge's range and
  // compares the points with the vertices.
  static void MeasureGaps(EDGE& edge, int line) {
    const curve& shape = edge.geometry()->equation();
    const double startGap = distance(shape.eval_position(edge.start_param()), edge.start_pos());
    const double endGap = distance(shape.eval_position(edge.end_param()), edge.end_pos());
    // Put as a negation so that a gap that is not a number fails too; comparing with > would let
    // it pass.
    if (!(startGap <= kWidestGap && endGap <= kWidestGap)) WordReader::FailAt(line, "the edge misses its vertices");
    // The larger gap becomes the edge's tolerance, but only above the kernel's resolution; smaller
    // gaps leave the edge as it is.
    if (const double gap = std::max(startGap, endGap); gap > NOXresabs) edge.set_tolerance(gap);
  }

  void ReadFace() {
    const int line = words_.line();
    const Sense sense = ReadChoice("forward", "reversed") ? Sense::kForward : Sense::kReversed;
    const FACE* const face = builder_.add_face(ReadSurface(words_), sense);
    records_.faces.push_back({face, line});
    while (words_.Accept("loop")) ReadLoop();
    // A face may go without loops only where its surface has a finite parameter range. On an
    // endless one, such as a plane, nothing would bound it.
    if (!face->loop() && !face->geometry()->equation().param_range().finite()) words_.Fail("the face has no loop");
  }

  // A loop has no count: it goes on while the next word starts with a digit or a minus. The first
  // use is read without looking, so that a loop without edges fails.
  void ReadLoop() {
    const auto isNumber = [](std::string_view word) {
      return !word.empty() && (word[0] == '-' || (word[0] >= '0' && word[0] <= '9'));
    };
    std::vector<EdgeUse> uses{ReadEdgeUse()};
    while (isNumber(words_.Peek())) uses.push_back(ReadEdgeUse());
    const auto isApex = [](const EdgeUse& use) { return !use.edge->geometry(); };
    if (uses.size() > 1 && std::ranges::any_of(uses, isApex)) words_.Fail("an apex must be alone in its loop");
    builder_.add_loop(uses);
  }

  // The sign gives the sense: -3 is the third edge, at index 2, run backwards. Zero lies within
  // the range given to Integer and has no sense, hence its own message.
  EdgeUse ReadEdgeUse() {
    const int count = static_cast<int>(edges_.size());
    const int number = words_.Integer(-count, count);
    if (number == 0) words_.Fail("edges are numbered from 1");
    return {edges_[std::abs(number) - 1].edge, number > 0 ? Sense::kForward : Sense::kReversed};
  }

  /// This is what finds a file that was cut off between two records.
  void CheckComplete(const ModelBody& result) const {
    // Real models hold bodies without anything; one that was cut off has records without a face.
    if (!result.body->lump()->shell()->face() && !vertices_.empty()) words_.Fail("the body has no face");
    // The reader is past the body by now, so the errors name the line kept with the edge. In a
    // solid an edge needs a partner, that is a second use; an apex has no curve and is exempt.
    for (const auto& [edge, line] : edges_) {
      if (!edge->coedge()) WordReader::FailAt(line, "no loop uses the edge");
      if (result.solid && edge->geometry() && !edge->coedge()->partner()) {
        WordReader::FailAt(line, "the edge of a solid has only one face");
      }
    }
  }

  // Only edges tie a vertex to the body, so this has to wait until all of them are read. It comes
  // before AddRecordsTo so that CheckModel gets no record of a lost vertex.
  void LoseUnusedVertices() {
    for (VERTEX* vertex : vertices_) {
      if (!vertex->edge()) vertex->lose();
    }
    std::erase_if(records_.vertices, [](const Record<VERTEX>& record) { return !record.entity->edge(); });
  }

  void AddRecordsTo(ModelRecords& model) const {
    model.vertices.insert(model.vertices.end(), records_.vertices.begin(), records_.vertices.end());
    model.edges.insert(model.edges.end(), records_.edges.begin(), records_.edges.end());
    model.faces.insert(model.faces.end(), records_.faces.begin(), records_.faces.end());
  }

  WordReader& words_;
  BodyBuilder builder_;
  std::vector<VERTEX*> vertices_;
  std::vector<EdgeRecord> edges_;
  ModelRecords records_;
  ModelRecords& model_;
};

// Numbering starts again at 1 in each body, as each has its own reader. An empty text fails in
// Word(), because the loop asks for a body before it looks for the end.
Model ReadBodies(WordReader& words) {
  Model model;
  ModelRecords records;
  do {
    if (!words.Accept("body")) words.FailUnknown(words.Word());
    model.bodies.push_back(BodyReader(words, records).Read());
  } while (!words.Peek().empty());
  // Single bodies may be empty, but not all of them.
  if (records.faces.empty()) words.Fail("the model has no face");
  CheckModel(records);
  return model;
}

}  // namespace

ENTITY_LIST Model::body_list() const {
  ENTITY_LIST list;
  for (const ModelBody& entry : bodies) list.add(entry.body);
  return list;
}

bool Model::has_placements() const {
  return std::ranges::any_of(bodies, [](const ModelBody& entry) { return !entry.placements.empty(); });
}

// The reader lives outside the frame, so that it still knows the line of the last word when the
// kernel's error comes back as a number and has to be turned into a message.
Model ParseModel(std::string_view text) {
  WordReader words(text);
  Model model;
  const outcome result = InApiFrame([&] { model = ReadBodies(words); });
  if (result.error_number() == kInvalidGeometry) words.Fail("the numbers define no curve or surface");
  if (!result.ok()) words.Fail(find_err_mess(result.error_number()));
  return model;
}

Model ReadModelFile(const std::string& path) {
  std::error_code error;
  const std::ifstream file(path, std::ios::binary);
  // On some systems a directory can be opened like a file, so it is asked for separately. The
  // overload with an error code does not throw when the question itself fails.
  if (!file || std::filesystem::is_directory(path, error)) throw ModelFileError(path + ": cannot be read");
  std::ostringstream text;
  text << file.rdbuf();
  try {
    return ParseModel(text.view());
  } catch (const ModelFileError& error) {
    throw ModelFileError(path + ": " + error.what());
  }
}
