#include "host/operations/split_face.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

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

/// Halves every face in each periodic direction, and expects the same cuts to do nothing a second time.
void CutOpen(BODY* body, const CutChooser& choose) {
  const PushedOption annotations("annotations", 1);
  const auto cutPieces = [](FACE* face, par_axis axis, double value) {
    bool cut = false;
    for (FACE* piece : members_of<FACE>(face, get_split_pieces)) cut |= sg_split_analytic_face_at_p(axis, value, piece);
    return cut;
  };
  for (FACE* face : members_of<FACE>(body, get_faces)) {
    for (const par_axis axis : kParAxes) {
      if (SurfaceOf(face).param_period(axis) == 0) continue;
      const double value = choose(face, axis);
      const outcome result = InApiFrame([&] {
        cutPieces(face, axis, value);
        EXPECT_FALSE(cutPieces(face, axis, value)) << SurfaceOf(face).type_name() << " cut again at " << value;
      });
      EXPECT_TRUE(result.ok()) << SurfaceOf(face).type_name() << " at " << value;
    }
  }
  sg_add_pcurves_to_entity(body);
}

/// Cuts the body open, checks it, and checks it again with pcurves that are made from the pieces alone.
void ExpectSoundCuts(const ModelBody& part, const CutChooser& choose, double gap, double area) {
  CutOpen(part.body, choose);
  const ContractTerms terms{.solid = part.solid, .gap = gap};
  ASSERT_EQ(ContractViolations(part.body, terms), "");
  EXPECT_NEAR(SurfaceArea(part.body), area, (kAreaPrecision + gap) * area);
  sg_rm_pcurves_from_entity(part.body);
  sg_add_pcurves_to_entity(part.body);
  EXPECT_EQ(ContractViolations(part.body, terms), "") << "with pcurves made anew";
}

/// Runs `check(part, area, dice)` on fresh copies of every body of the gallery and of the awkward models.
void ForEveryBody(int rounds, const std::function<void(const ModelBody&, double, Dice&)>& check) {
  const auto runRounds = [&](const std::string& name, const std::function<Model()>& load, double knownArea) {
    std::vector<double> areas;
    for (int round = 0; round < rounds; ++round) {
      SCOPED_TRACE(name + ", round " + std::to_string(round));
      Dice dice(round);
      const Model model = load();
      for (size_t i = 0; i < model.bodies.size(); ++i) {
        if (round == 0) areas.push_back(knownArea > 0 ? knownArea : SurfaceArea(model.bodies[i].body));
        check(model.bodies[i], areas[i], dice);
        api_delete_entity(model.bodies[i].body);
      }
    }
  };
  for (const std::string& name : GalleryParts())
    runRounds(
        name, [&] { return LoadModel(name); }, 0);
  for (const auto& [name, area, text] : kAwkwardModels)
    runRounds(
        name, [text] { return ParseModel(text); }, area);
}

CutChooser Anywhere(Dice& dice) {
  return [&dice](FACE*, par_axis) { return dice.Between(-100, 100); };
}

/// Through a vertex, along an edge or grazing one: exactly, or off by one of the given amounts.
CutChooser AtFeatures(Dice& dice, std::vector<double> offsets) {
  return [&dice, offsets](FACE* face, par_axis axis) {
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
  ForEveryBody(2, [](const ModelBody& part, double area, Dice& dice) {
    const double scale = dice.OneOf<double>({0.05, 1, 60});
    const NOXtransf mirror = dice.OneOf<NOXtransf>({{}, reflect_transf(dice.Vector(1))});
    part.body->set_transform(new TRANSFORM(scale_transf(scale) * mirror * rotate_transf(1, dice.Vector(1)) *
                                           translate_transf(dice.Vector(1e4))));
    check_outcome(api_change_body_trans(part.body, nullptr));
    ExpectSoundCuts(part, Anywhere(dice), 3e-6 * std::max(scale, 1.0), scale * scale * area);
  });
}

TEST(SplitFace, CutsThroughVerticesAlongEdgesAndGrazingThem) {
  ForEveryBody(4, [](const ModelBody& part, double area, Dice& dice) {
    ExpectSoundCuts(part, AtFeatures(dice, {0, 0, 0, 1e-12, -1e-9, 1e-7, -1e-6, 1e-5, -1e-4}), 1e-4, area);
  });
}

TEST(SplitFace, CutsBodiesWithGaps) {
  ForEveryBody(3, [](const ModelBody& part, double area, Dice& dice) {
    OpenGaps(part.body, 1e-3, dice);
    ExpectSoundCuts(part, dice.OneOf<CutChooser>({Anywhere(dice), AtFeatures(dice, {0, 1e-4})}), 6e-3, area);
  });
}

TEST(SplitFace, CutsSpheresWhoseBoundariesPassThroughPoles) {
  ForEveryBody(3, [](const ModelBody& part, double area, Dice& dice) {
    const auto isSphere = [](const FACE* face) { return SurfaceOf(face).type() == surface_type::kSphere; };
    const std::vector<FACE*> faces = members_of<FACE>(part.body, get_faces);
    if (std::none_of(faces.begin(), faces.end(), isSphere)) return;
    PutPolesOnBoundaries(part.body, dice);
    const double gap = dice.OneOf<double>({0, 1e-3});
    OpenGaps(part.body, gap, dice);
    ExpectSoundCuts(part, dice.OneOf<CutChooser>({Anywhere(dice), AtFeatures(dice, {0})}), 2e-5 + 5 * gap, area);
  });
}

TEST(SplitFace, CutsAcrossOpenDirectionsToo) {
  ForEveryBody(1, [](const ModelBody& part, double area, Dice& dice) {
    for (FACE* face : members_of<FACE>(part.body, get_faces)) {
      const par_axis axis = SurfaceOf(face).periodic_u() ? par_axis::kV : par_axis::kU;
      sg_split_face_at_percent(face, axis, dice.OneOf<double>({0.5, dice.Between(0.1, 0.9)}));
    }
    ExpectSoundCuts(part, Anywhere(dice), 2e-5, area);
  });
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
  std::string text = kAwkwardModels[3].text;
  text.replace(text.find("loop 1 loop -2"), 14, "loop 1 loop  2");
  BODY* const body = ParseModel(text).bodies.front().body;
  const std::string before = SavedText({body});
  FACE* const side = members_of<FACE>(body, get_faces)[1];
  EXPECT_EQ(InApiFrame([&] { sg_split_face_at_parameter(side, par_axis::kV, 1); }).error_number(),
            api_error_number(ApiError::kSplitFailed));
  EXPECT_EQ(SavedText({body}), before);
}

}  // namespace
