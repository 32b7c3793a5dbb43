#include "host/operations/split_face.h"

#include <gtest/gtest.h>

#include <ctime>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <random>
#include <sstream>
#include <utility>

#include "host/entity/annotation.h"
#include "host/geometry/analytic_surfaces.h"
#include "host/pcurves/add_pcurves.h"
#include "host/pcurves/loop_queries.h"
#include "host/services/options.h"
#include "host/topology/editing.h"
#include "host/topology/queries.h"
#include "host/topology/traversal.h"
#include "tests/support/awkward_models.h"
#include "tests/support/contract_checker.h"
#include "tests/support/gallery.h"
#include "tests/support/saved_text.h"

namespace {

constexpr double kAreaPrecision = 2e-4;

/// What cutting must leave as it was. A sheet has no volume.
struct Measures {
  double area = 0;
  double volume = 0;

  Measures Scaled(double scale) const { return {scale * scale * area, scale * scale * scale * volume}; }
};

Measures MeasuresOf(const ModelBody& part) {
  return {SurfaceArea(part.body), part.solid ? EnclosedVolume(part.body) : 0};
}

class Dice {
 public:
  explicit Dice(unsigned seed) : engine_(seed) {}

  double Between(double low, double high) { return std::uniform_real_distribution(low, high)(engine_); }
  NOXvector Vector(double length) { return length * normalise({Between(-1, 1), Between(-1, 1), Between(-1, 1)}); }
  template <class Item>
  Item OneOf(const std::vector<Item>& items) {
    return items[engine_() % items.size()];
  }

 private:
  std::mt19937 engine_;
};

/// Says where to cut a face in one of its periodic directions.
using CutChooser = std::function<double(FACE*, par_axis)>;

const surface& SurfaceOf(const FACE* face) { return face->geometry()->equation(); }

/// Halves every face in each periodic direction, and expects the same cuts to leave the body as it is a second time.
void CutOpen(BODY* body, const CutChooser& choose) {
  const PushedOption annotations("annotations", 1);
  struct Cut {
    FACE* face;
    par_axis axis;
    double value;
  };
  const auto cutPieces = [](const Cut& cut) {
    bool changed = false;
    for (FACE* piece : members_of<FACE>(cut.face, get_split_pieces)) {
      changed |= sg_split_analytic_face_at_p(cut.axis, cut.value, piece);
    }
    return changed;
  };
  std::vector<Cut> cuts;
  for (FACE* face : members_of<FACE>(body, get_faces)) {
    for (const par_axis axis : kParAxes) {
      if (SurfaceOf(face).param_period(axis) != 0) cuts.push_back({face, axis, choose(face, axis)});
    }
  }
  for (const Cut& cut : cuts) {
    const outcome result = InApiFrame([&] {
      cutPieces(cut);
      EXPECT_FALSE(cutPieces(cut)) << SurfaceOf(cut.face).type_name() << " cut again at " << cut.value;
    });
    EXPECT_TRUE(result.ok()) << SurfaceOf(cut.face).type_name() << " at " << cut.value;
  }
  sg_add_pcurves_to_entity(body);
  const std::string once = SavedText({body});
  for (const Cut& cut : cuts) EXPECT_TRUE(InApiFrame([&] { cutPieces(cut); }).ok());
  EXPECT_TRUE(SavedText({body}) == once) << "cutting a second time changed the body";
}

/// Cuts the body open, checks it, and checks it again with pcurves that are made from the pieces alone.
void ExpectSoundCuts(const ModelBody& part, const CutChooser& choose, double gap, const Measures& before) {
  CutOpen(part.body, choose);
  const ContractTerms terms{.solid = part.solid, .gap = gap};
  ASSERT_EQ(ContractViolations(part.body, terms), "");
  EXPECT_NEAR(SurfaceArea(part.body), before.area, (kAreaPrecision + gap) * before.area);
  if (part.solid) {
    EXPECT_GT(before.volume, 0) << "the faces point into the material";
    EXPECT_NEAR(EnclosedVolume(part.body), before.volume, (kAreaPrecision + gap) * before.volume);
  }
  sg_rm_pcurves_from_entity(part.body);
  sg_add_pcurves_to_entity(part.body);
  EXPECT_EQ(ContractViolations(part.body, terms), "") << "with pcurves made anew";
}

/// Runs `check(part, measures, dice)` on fresh copies of every body of the gallery and of the awkward models. The
/// measures are those of the uncut body, or for an awkward model their closed forms.
void ForEveryBody(int rounds, const std::function<void(const ModelBody&, const Measures&, Dice&)>& check) {
  const auto runRounds = [&](const std::string& name, const std::function<Model()>& load, const Measures& known) {
    std::vector<Measures> measures;
    for (int round = 0; round < rounds; ++round) {
      SCOPED_TRACE(name + ", round " + std::to_string(round));
      Dice dice(round);
      const Model model = load();
      for (size_t i = 0; i < model.bodies.size(); ++i) {
        if (round == 0) measures.push_back(known.area > 0 ? known : MeasuresOf(model.bodies[i]));
        check(model.bodies[i], measures[i], dice);
        api_delete_entity(model.bodies[i].body);
      }
    }
  };
  for (const std::string& name : GalleryParts()) runRounds(name, [&] { return LoadModel(name); }, {});
  for (const auto& [name, area, volume, text] : kAwkwardModels)
    runRounds(name, [text = text] { return ParseModel(text); }, {area, volume});
}

CutChooser Anywhere(Dice& dice) {
  return [&dice](FACE*, par_axis) { return dice.Between(-100, 100); };
}

/// Through a vertex, along an edge or grazing one: exactly, or off by one of the given amounts.
CutChooser AtFeatures(Dice& dice, std::vector<double> offsets) {
  return [&dice, offsets = std::move(offsets)](FACE* face, par_axis axis) {
    sg_add_pcurves_to_entity(face);
    std::vector<double> values{0};
    ForEachCoedge(face, [&](const COEDGE* coedge) {
      if (!coedge->geometry()) return;
      const pcurve& track = coedge->geometry()->equation();
      values.insert(values.end(), {track.start()[axis], track.bound().low()[axis], track.bound().high()[axis]});
    });
    return dice.OneOf(values) + dice.OneOf(offsets);
  };
}

/// Moves each vertex, curve and surface by itself, so that they miss each other by up to `gap`.
void OpenGaps(BODY* body, double gap, Dice& dice) {
  const auto nudge = [&](auto* geometry) {
    if (geometry) geometry->set_shape(geometry->equation().transformed(translate_transf(dice.Vector(gap / 2))));
  };
  for (VERTEX* vertex : members_of<VERTEX>(body, get_vertices))
    vertex->set_coords(vertex->coords() + dice.Vector(gap / 2));
  for (EDGE* edge : members_of<EDGE>(body, get_edges)) nudge(edge->geometry());
  for (FACE* face : members_of<FACE>(body, get_faces)) nudge(face->geometry());
}

/// The text of a model whose vertices and the curves and surfaces of its edges and analytic faces are each moved by
/// `gap / 2`, as a model from elsewhere might be written.
std::string WithGaps(const std::string& text, double gap, Dice& dice) {
  // Where the position that is moved begins among the words of a record.
  const std::map<std::pair<std::string, std::string>, int> kPositions = {
      {{"vertex", ""}, 2},   {{"edge", "line"}, 7},   {{"edge", "ellipse"}, 7}, {{"face", "plane"}, 3},
      {{"face", "cone"}, 3}, {{"face", "sphere"}, 3}, {{"face", "torus"}, 3},
  };
  std::istringstream lines(text);
  std::ostringstream moved;
  moved.precision(17);
  for (std::string line; std::getline(lines, line); moved << '\n') {
    std::istringstream record(line);
    std::vector<std::string> words{std::istream_iterator<std::string>(record), {}};
    const auto wordAt = [&](size_t index) { return index < words.size() ? words[index] : ""; };
    const auto found = kPositions.find({wordAt(0), wordAt(0) == "vertex" ? "" : wordAt(wordAt(0) == "edge" ? 4 : 2)});
    if (found == kPositions.end()) {
      moved << line;
      continue;
    }
    const NOXvector shift = dice.Vector(gap / 2);
    for (size_t i = 0; i < words.size(); ++i) {
      const int axis = static_cast<int>(i) - found->second;
      if (axis >= 0 && axis < 3) {
        moved << std::stod(words[i]) + shift[axis] << ' ';
      } else {
        moved << words[i] << ' ';
      }
    }
  }
  return moved.str();
}

/// Turns the parameters of each sphere so that a pole lies on the face's boundary: at a vertex or within an edge.
void PutPolesOnBoundaries(BODY* body, Dice& dice) {
  for (FACE* face : members_of<FACE>(body, get_faces)) {
    if (SurfaceOf(face).type() != surface_type::kSphere || !face->loop()) continue;
    const auto& ball = static_cast<const sphere&>(SurfaceOf(face));
    const EDGE* const edge = dice.OneOf(members_of<EDGE>(face, get_edges));
    const NOXposition pole = dice.OneOf<NOXposition>({edge->start_pos(), edge->mid_pos()});
    const NOXunit_vector axis = normalise(dice.OneOf<double>({-1, 1}) * (pole - ball.centre));
    face->set_geometry(new SURFACE(std::make_shared<sphere>(ball.centre, axis, dice.Vector(1), ball.radius)));
  }
}

TEST(SplitFace, CutsAnywhereOnBodiesOfAnySizeAndPlace) {
  ForEveryBody(2, [](const ModelBody& part, const Measures& before, Dice& dice) {
    const double scale = dice.OneOf<double>({0.05, 1, 60});
    const NOXtransf mirror = dice.OneOf<NOXtransf>({{}, reflect_transf(dice.Vector(1))});
    part.body->set_transform(new TRANSFORM(scale_transf(scale) * mirror * rotate_transf(1, dice.Vector(1)) *
                                           translate_transf(dice.Vector(1e4))));
    check_outcome(api_change_body_trans(part.body, nullptr));
    ExpectSoundCuts(part, Anywhere(dice), 3e-6 * std::max(scale, 1.0), before.Scaled(scale));
  });
}

TEST(SplitFace, PiecesOfPrimitivesHaveTheAreaAndVolumeOfTheirClosedForms) {
  constexpr double kPi = kHalfTurn;
  const struct {
    const char* name;
    Measures closedForm;
  } kPrimitives[] = {
      {"box", {2 * (80 * 50 + 80 * 30 + 50 * 30), 80 * 50 * 30}},
      {"cylinder", {2 * kPi * 25 * 70 + 2 * kPi * 25 * 25, kPi * 25 * 25 * 70}},
      {"cone", {kPi * 30 * (30 + std::hypot(30, 70)), kPi * 30 * 30 * 70 / 3}},
      {"sphere", {4 * kPi * 40 * 40, 4 * kPi * 40 * 40 * 40 / 3}},
      {"torus", {4 * kPi * kPi * 35 * 12, 2 * kPi * kPi * 35 * 12 * 12}},
      {"tube", {2 * kPi * (30 + 20) * 50 + 2 * kPi * (30 * 30 - 20 * 20), kPi * (30 * 30 - 20 * 20) * 50}},
  };
  for (const auto& [name, closedForm] : kPrimitives) {
    SCOPED_TRACE(name);
    Dice dice(7);
    ExpectSoundCuts(LoadModel(name).bodies.front(), Anywhere(dice), 1e-6, closedForm);
  }
}

TEST(SplitFace, CutsTheBigScenesToo) {
  for (const std::string& name : LargeModels()) {
    SCOPED_TRACE(name);
    Dice dice(3);
    // Their bodies repeat a few.
    const Model model = LoadModel(name);
    for (size_t i = 0; i < std::min<size_t>(model.bodies.size(), 3); ++i) {
      ExpectSoundCuts(model.bodies[i], Anywhere(dice), 1e-6, MeasuresOf(model.bodies[i]));
    }
  }
}

TEST(SplitFace, CutsThroughVerticesAlongEdgesAndGrazingThem) {
  ForEveryBody(4, [](const ModelBody& part, const Measures& before, Dice& dice) {
    ExpectSoundCuts(part, AtFeatures(dice, {0, 0, 0, 1e-12, -1e-9, 1e-7, -1e-6, 1e-5, -1e-4}), 1e-4, before);
  });
}

TEST(SplitFace, CutsBodiesWithGaps) {
  ForEveryBody(3, [](const ModelBody& part, const Measures& before, Dice& dice) {
    OpenGaps(part.body, 1e-3, dice);
    ExpectSoundCuts(part, dice.OneOf<CutChooser>({Anywhere(dice), AtFeatures(dice, {0, 1e-4})}), 6e-3, before);
  });
}

TEST(SplitFace, CutsModelsThatWereWrittenWithGaps) {
  for (const std::string& name : GalleryParts()) {
    SCOPED_TRACE(name);
    Dice dice(11);
    std::ifstream file(GalleryPath(name));
    const std::string text{std::istreambuf_iterator<char>(file), {}};
    const Model original = ParseModel(text);
    const Model model = ParseModel(WithGaps(text, 1e-3, dice));
    for (size_t i = 0; i < model.bodies.size(); ++i) {
      ExpectSoundCuts(model.bodies[i], dice.OneOf<CutChooser>({Anywhere(dice), AtFeatures(dice, {0, 1e-4})}), 6e-3,
                      MeasuresOf(original.bodies[i]));
    }
  }
}

TEST(SplitFace, CutsSpheresWhoseBoundariesPassThroughPoles) {
  ForEveryBody(3, [](const ModelBody& part, const Measures& before, Dice& dice) {
    const auto isSphere = [](const FACE* face) { return SurfaceOf(face).type() == surface_type::kSphere; };
    const std::vector<FACE*> faces = members_of<FACE>(part.body, get_faces);
    if (std::none_of(faces.begin(), faces.end(), isSphere)) return;
    PutPolesOnBoundaries(part.body, dice);
    const double gap = dice.OneOf<double>({0, 1e-3});
    OpenGaps(part.body, gap, dice);
    ExpectSoundCuts(part, dice.OneOf<CutChooser>({Anywhere(dice), AtFeatures(dice, {0})}), 2e-5 + 5 * gap, before);
  });
}

TEST(SplitFace, CutsAcrossOpenDirectionsToo) {
  ForEveryBody(1, [](const ModelBody& part, const Measures& before, Dice& dice) {
    for (FACE* face : members_of<FACE>(part.body, get_faces)) {
      const par_axis axis = SurfaceOf(face).periodic_u() ? par_axis::kV : par_axis::kU;
      sg_split_face_at_percent(face, axis, dice.OneOf<double>({0.5, dice.Between(0.1, 0.9)}));
    }
    ExpectSoundCuts(part, Anywhere(dice), 2e-5, before);
  });
}

/// Processor time, in seconds, to read the model and cut every closed face of it at 0 and half a period on.
double SecondsToLoadAndCut(const std::string& name) {
  const auto now = [] {
    timespec time{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
    return static_cast<double>(time.tv_sec) + 1e-9 * static_cast<double>(time.tv_nsec);
  };
  const double start = now();
  const Model model = LoadModel(name);
  for (const ModelBody& part : model.bodies) {
    for (FACE* face : members_of<FACE>(part.body, get_faces)) {
      for (const par_axis axis : kParAxes) {
        if (SurfaceOf(face).param_period(axis) != 0)
          check_outcome(InApiFrame([&] { sg_split_analytic_face_at_p(axis, 0, face); }));
      }
    }
    sg_add_pcurves_to_entity(part.body);
  }
  const double seconds = now() - start;
  for (const ModelBody& part : model.bodies) api_delete_entity(part.body);
  return seconds;
}

TEST(SplitFace, CostsInProportionToTheSizeOfTheBody) {
  // The least of a few runs of each, taken in turn so that both meet the same load, and a busy machine does not count.
  double small = SecondsToLoadAndCut("plate_400_holes");
  double large = SecondsToLoadAndCut("plate_1600_holes");
  for (int run = 0; run < 4; ++run) {
    small = std::min(small, SecondsToLoadAndCut("plate_400_holes"));
    large = std::min(large, SecondsToLoadAndCut("plate_1600_holes"));
  }
  // Four times the holes: about four times the work, not sixteen. Caches make it a little more.
  const double ratio = large / small;
  EXPECT_GT(ratio, 2);
  EXPECT_LT(ratio, 8);
}

/// A sheet on the unit cylinder, whose parameters are height and angle: [0, 3] x [0, 3] without [1, 3] x [1, 2].
constexpr char kCylinderFork[] = R"(body sheet
    vertex 1 1 0 0  vertex 2 1 0 3
    vertex 3 0.54030230586813977 -0.8414709848078965 3  vertex 4 0.54030230586813977 -0.8414709848078965 1
    vertex 5 -0.41614683654714241 -0.90929742682568171 1  vertex 6 -0.41614683654714241 -0.90929742682568171 3
    vertex 7 -0.98999249660044542 -0.14112000805986721 3  vertex 8 -0.98999249660044542 -0.14112000805986721 0
    edge 1 1 2 line 0 3  1 0 0  0 0 1
    edge 2 2 3 ellipse 0 1  0 0 3  0 0 -1  1 0 0  1
    edge 3 4 3 line 1 3  0.54030230586813977 -0.8414709848078965 0  0 0 1
    edge 4 4 5 ellipse 1 2  0 0 1  0 0 -1  1 0 0  1
    edge 5 5 6 line 1 3  -0.41614683654714241 -0.90929742682568171 0  0 0 1
    edge 6 6 7 ellipse 2 3  0 0 3  0 0 -1  1 0 0  1
    edge 7 8 7 line 0 3  -0.98999249660044542 -0.14112000805986721 0  0 0 1
    edge 8 1 8 ellipse 0 3  0 0 0  0 0 -1  1 0 0  1
    face forward cone 0 0 0  0 0 1  1 0 0  1 0 loop 1 2 -3 4 5 6 -7 -8)";

TEST(SplitFace, MakesAPieceOfEachStretchOfTheFaceOnEitherSide) {
  const struct {
    par_axis axis;
    double value;
    std::vector<double> areas;
  } kCuts[] = {
      {par_axis::kU, 2, {1, 1, 5}},                     // across both prongs
      {par_axis::kU, 1, {2, 2, 3}},                     // along the bottom of the gap
      {par_axis::kU, 0.5, {1.5, 5.5}},                  // below the gap
      {par_axis::kV, 1.5, {3.5, 3.5}},                  // through the middle of the gap
      {par_axis::kV, 1, {3, 4}},                        // along a side of the gap
      {par_axis::kU, 3, {7}},                           // along the ends of the prongs
      {par_axis::kV, 0, {7}},                           // along a side of the face
      {par_axis::kV, 1.5 - 4 * kHalfTurn, {3.5, 3.5}},  // in another period
  };
  const PushedOption annotations("annotations", 1);
  for (const auto& [axis, value, areas] : kCuts) {
    SCOPED_TRACE(std::to_string(value) + (axis == par_axis::kU ? " in u" : " in v"));
    BODY* const body = ParseModel(kCylinderFork).bodies.front().body;
    FACE* const face = body->lump()->shell()->face();
    ASSERT_NEAR(FaceArea(face), 7, 1e-9);
    EXPECT_EQ(sg_split_face_at_parameter(face, axis, value), areas.size() > 1);
    EXPECT_EQ(ContractViolations(body, {.solid = false}), "");
    std::vector<double> found;
    for (const FACE* piece : members_of<FACE>(face, get_split_pieces)) found.push_back(FaceArea(piece));
    std::sort(found.begin(), found.end());
    ASSERT_EQ(found.size(), areas.size());
    for (size_t i = 0; i < areas.size(); ++i) EXPECT_NEAR(found[i], areas[i], 1e-9);
  }
}

TEST(SplitFace, PiecesShareGeometryAndLeadBackToTheirOrigins) {
  BODY* const body = LoadBody("cylinder");
  const std::vector<FACE*> faces = members_of<FACE>(body, get_faces);
  FACE* const side = *std::find_if(faces.begin(), faces.end(), [](FACE* face) { return !is_PLANE(face->geometry()); });
  EDGE* const rim = side->loop()->start()->edge();
  const NOXinterval rimRange = rim->curve_range();

  const PushedOption annotations("annotations", 1);
  ASSERT_TRUE(sg_split_analytic_face_at_p(par_axis::kV, 1, side));

  const std::vector<FACE*> halves = members_of<FACE>(side, get_split_pieces);
  ASSERT_EQ(halves.size(), 2U);
  EXPECT_EQ(halves[1]->geometry(), side->geometry());
  EXPECT_NEAR(sg_get_face_par_box(halves[1]).v_range().length(), kHalfTurn, 1e-12);
  double covered = 0;
  for (const EDGE* piece : members_of<EDGE>(rim, get_split_pieces)) {
    EXPECT_EQ(get_original_old_entity_from_splits(piece), rim);
    EXPECT_EQ(piece->geometry(), rim->geometry());
    EXPECT_TRUE(rimRange.contains(piece->curve_range()));
    covered += piece->curve_range().length();
  }
  EXPECT_NEAR(covered, rimRange.length(), 1e-12);
  const std::string text = SavedText({body});
  EXPECT_EQ(SavedText(Restored(text)), text);
}

TEST(SplitFace, LoopsThatContradictEachOtherFailAndAreLeftAlone) {
  // The reader refuses a solid whose edge two faces use in the same sense, so the side's upper rim is turned round
  // after reading.
  BODY* const body = ParseModel(kAwkwardModels[3].text).bodies.front().body;
  FACE* const side = members_of<FACE>(body, get_faces)[1];
  ASSERT_TRUE(InApiFrame([&] {
                COEDGE* const rim = side->loop()->next()->start();
                rim->set_sense(!rim->sense());
              }).ok());
  const std::string before = SavedText({body});
  EXPECT_EQ(InApiFrame([&] { sg_split_face_at_parameter(side, par_axis::kV, 1); }).error_number(),
            api_error_number(ApiError::kSplitFailed));
  EXPECT_EQ(SavedText({body}), before);
}

}  // namespace
