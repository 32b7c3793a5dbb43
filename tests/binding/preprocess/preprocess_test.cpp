/*
 * Runs Tavik_Utils::PreProcessBody, which opens closed faces by cutting them, and checks the
 * result through contract violations, area, counts of faces and edges, and saved text.
 * PreProcessed is the usual way in; it changes the body in place, so counts and areas of the uncut
 * body have to be taken before it. Cut edges are marked hidden, while pieces of real edges keep
 * their curve. Kernel options and an older version change what is cut, and some tests run the same
 * model under both settings. The last tests cover other helpers of the class: repairing pcurves,
 * finding the owning body and drawing pcurves as a script.
 */
#include <gmock/gmock.h>

#include "PublicInterfaces/attrib_hidden.h"
#include "PublicInterfaces/tavik_messages.h"
#include "PublicInterfaces/tavik_utils.h"
#include "host/operations/split_edge.h"
#include "host/services/options.h"
#include "host/topology/editing.h"
#include "host/topology/queries.h"
#include "tests/binding/api/results.h"
#include "tests/support/awkward_models.h"
#include "tests/support/contract_checker.h"
#include "tests/support/gallery.h"
#include "tests/support/saved_text.h"

namespace {

using testing::HasSubstr;

// Returns the pointer it was given, so calls can be nested to process a body twice.
BODY* PreProcessed(BODY* body) {
  check_outcome(Tavik_Utils::PreProcessBody(body));
  return body;
}

int FaceCount(BODY* body) { return static_cast<int>(members_of<FACE>(body, get_faces).size()); }

// The body must have a face that is not a plane; the first one in the order of get_faces is taken.
FACE* CurvedFace(BODY* body) {
  const std::vector<FACE*> faces = members_of<FACE>(body, get_faces);
  return *std::find_if(faces.begin(), faces.end(), [](const FACE* face) { return !is_PLANE(face->geometry()); });
}

/// Pieces of a real edge share its curve, so the cuts are the edges with a curve that the body did not have.
void ExpectOpenedOnce(const ModelBody& part, double area) {
  // Has to be gathered before the cut, because afterwards nothing else here tells a real edge from
  // a new one.
  ENTITY_LIST realCurves;
  for (const EDGE* edge : members_of<EDGE>(part.body, get_edges)) realCurves.add(edge->geometry());

  PreProcessed(part.body);
  ASSERT_EQ(ContractViolations(part.body, {.solid = part.solid, .gap = 3e-6}), "");
  // The tolerance is relative: an area of 10000 may change by 2.
  EXPECT_NEAR(SurfaceArea(part.body), area, 2e-4 * area);
  for (const EDGE* edge : members_of<EDGE>(part.body, get_edges)) {
    ASSERT_EQ(Tavik_Utils::edge_is_hidden(edge), !realCurves.contains(edge->geometry()));
  }

  // The saved text covers the whole body, so equal text means that a further run added no cut and
  // no mark. The comparison sits inside EXPECT_TRUE so that a failure does not print both texts.
  const std::string once = SavedText({part.body});
  EXPECT_TRUE(SavedText({PreProcessed(PreProcessed(part.body))}) == once) << "pre-processing again changed the body";
  // The body must still be known as cut after a round trip through its saved form, or the next run
  // would cut it again.
  auto* const restored = static_cast<BODY*>(Restored(once)[0]);
  EXPECT_TRUE(SavedText({PreProcessed(restored)}) == once) << "pre-processing changed the restored body";
  EXPECT_EQ(ContractViolations(restored, {.solid = part.solid, .gap = 3e-6}), "");
}

TEST(PreProcess, OpensEveryBodyOnceAndHidesExactlyTheCuts) {
  for (const std::vector<std::string>& names : {GalleryParts(), LargeModels()}) {
    for (const std::string& name : names) {
      SCOPED_TRACE(name);
      const Model model = LoadModel(name);
      // The big scenes of many bodies repeat one.
      for (size_t i = 0; i < std::min<size_t>(model.bodies.size(), 12); ++i) {
        // The area is evaluated before the call begins, so it is that of the uncut body.
        ExpectOpenedOnce(model.bodies[i], SurfaceArea(model.bodies[i].body));
      }
    }
  }
  for (const AwkwardModel& model : kAwkwardModels) {
    SCOPED_TRACE(model.name);
    // The temporary model lives until the end of the statement, so the reference to its first body
    // holds during the call. The area comes from the table and is not measured.
    ExpectOpenedOnce(ParseModel(model.text).bodies.front(), model.area);
  }
}

TEST(PreProcess, PiecesOfPrimitivesHaveTheAreasOfTheirClosedForms) {
  // A disc and a lateral face with radius 30 and height 70: the slant is about 76.16, which gives
  // pi * 30 * 106.16, or about 10005.
  EXPECT_NEAR(SurfaceArea(PreProcessed(LoadBody("cone"))), kHalfTurn * 30 * (30 + std::hypot(30, 70)), 0.1);
  const char* const primitives =
      "body solid face forward sphere 0 0 0 0 0 1 1 0 0 2 "
      "body solid face forward torus 0 0 0 0 0 1 1 0 0 5 2";
  const Model model = ParseModel(primitives);
  // With radius 2, 4 pi r^2 is 16 pi. The torus below has radii 5 and 2, so 4 pi^2 R r is 40 pi^2.
  EXPECT_NEAR(SurfaceArea(PreProcessed(model.bodies[0].body)), 16 * kHalfTurn, 1e-3);
  EXPECT_NEAR(SurfaceArea(PreProcessed(model.bodies[1].body)), 40 * kHalfTurn * kHalfTurn, 1e-3);
}

TEST(PreProcess, CutsByTopologyTypeAndVersion) {
  using enum tavik_topology_type;
  const struct {
    const char* model;
    tavik_topology_type type;
    int newFaces;
    int newFacesInOldVersion;
  } kCases[] = {
      {"cylinder", kConeClosedV, 1, 1}, {"cone", kConeClosedV, 1, 1},    {"sphere", kSphereClosedV, 1, 1},
      {"torus", kTorus, 3, 3},          {"elbow", kTorus, 2, 2},         {"vase", kConeClosedU, 1, 1},
      {"knob", kSphereClosedU, 2, 1},   {"twisted_column", kOpen, 0, 0}, {"spring", kConeClosedU, 69, 69},
  };
  for (const auto& [model, type, newFaces, newFacesInOldVersion] : kCases) {
    SCOPED_TRACE(model);
    BODY* const body = LoadBody(model);
    const int before = FaceCount(body);
    // The type is read while the face is still whole, before the cut on the next line.
    EXPECT_EQ(Tavik_Utils::tavik_get_topology_type(CurvedFace(body)), type);
    EXPECT_EQ(FaceCount(PreProcessed(body)) - before, newFaces);
    // Only the knob differs under this version: it gains one face instead of two.
    const TolmOptions old({24, 0, 0});
    // The bindings are copied into named captures because not every compiler lets a lambda capture
    // structured bindings directly. The body is loaded afresh, since the one above has already
    // been cut, and the earlier count serves for both.
    InApiFrame(&old, [&, name = model, expected = newFacesInOldVersion] {
      EXPECT_EQ(FaceCount(PreProcessed(LoadBody(name))) - before, expected);
    });
  }
}

TEST(PreProcess, OpensASweepOfLessThanOneStretch) {
  // Each of the two edges starts and ends at a single vertex, and each is a loop of its own, so
  // the face is a closed sleeve with no edge along it until it is cut.
  BODY* const body = ParseModel(R"(body sheet vertex 1 0 0 0 vertex 2 0 0 1
      edge 1 1 1 spline 1 4 0 0 1 2 3 3  0 0 0 1  1 0 0 1  0 1 0 1  0 0 0 1
      edge 2 2 2 spline 1 4 0 0 1 2 3 3  0 0 1 1  1 0 1 1  0 1 1 1  0 0 1 1
      face forward spline 1 1 4 2 0 0 1 2 3 3  0 0 1 1
        0 0 0 1  0 0 1 1  1 0 0 1  1 0 1 1  0 1 0 1  0 1 1 1  0 0 0 1  0 0 1 1
      helix -100 0 0  0 1 0  100 0 0  1 0.01 loop 1 loop -2)")
                         .bodies.front()
                         .body;
  EXPECT_EQ(ContractViolations(PreProcessed(body), {.solid = false}), "");
}

TEST(PreProcess, CutsATorusFaceWithAPeripheryOnlyWhereItCoversAWholePeriod) {
  // Edges 1 and 2 are full circles round the tube, and edge 3 is a quarter arc between them that
  // the loop uses once in each direction. The face therefore covers a whole period round the tube,
  // but only a quarter turn round the axis.
  const std::string rims = R"(body sheet vertex 1 6 0 0 vertex 2 0 6 0
      edge 1 1 1 ellipse 0 6.283185307179586 5 0 0  0 -1 0  1 0 0  1
      edge 2 2 2 ellipse 0 6.283185307179586 0 5 0  1 0 0  0 1 0  1
      edge 3 1 2 ellipse 0 1.5707963267948966 0 0 0  0 0 1  6 0 0  1
      face forward torus 0 0 0  0 0 1  1 1 0  5 1 loop -1 3 2 -3)";
  BODY* const body = PreProcessed(ParseModel(rims).bodies.front().body);
  EXPECT_EQ(ContractViolations(body, {.solid = false}), "");
  // One cut makes two faces; the whole torus in the table above gains three.
  EXPECT_EQ(FaceCount(body), 2);
}

TEST(PreProcess, AppliesTheBodysTransform) {
  BODY* const body = LoadBody("drilled_ball");
  const double area = SurfaceArea(body);
  body->set_transform(new TRANSFORM(scale_transf(3) * reflect_transf({1, 2, 3})));
  EXPECT_EQ(PreProcessed(body)->transform(), nullptr);
  // The gap allowed is wider than the 3e-6 used elsewhere, because scaling by 3 also stretches
  // gaps, up to 9e-6.
  EXPECT_EQ(ContractViolations(body, {.gap = 1e-5}), "");
  // Lengths grow by 3, so areas grow by 9, and the reflection leaves them alone.
  EXPECT_NEAR(SurfaceArea(body), 9 * area, 1e-3 * area);
  EXPECT_FALSE(option_on("annotations"));
  // No body at all is accepted as nothing to do.
  EXPECT_TRUE(Tavik_Utils::PreProcessBody(nullptr).ok());
}

TEST(PreProcess, ASingleFaceLeavesTheRestOfItsBodyUncut) {
  BODY* const body = LoadBody("tube");
  FACE* const face = CurvedFace(body);
  const int before = FaceCount(body);
  // The second run finds the face already split and must not split it again, so the body ends with
  // one more face, not two or more.
  for (int time = 0; time < 2; ++time) ASSERT_TRUE(Tavik_Utils::PreProcessBody(face).ok());
  ENTITY_LIST pieces;
  Tavik_Utils::sg_get_all_split_faces(face, pieces);
  ASSERT_EQ(pieces.count(), 2);
  EXPECT_EQ(FaceCount(body), before + 1);
  EXPECT_FALSE(Tavik_Utils::has_no_pcurves(static_cast<FACE*>(pieces[1])));
}

TEST(PreProcess, SplitsTheOneEdgeOfADiscUnlessSplittingIsOff) {
  const char* const disc = R"(body sheet vertex 1 1 0 0 edge 1 1 1 ellipse 0 6.283185307179586 0 0 0 0 0 1 1 0 0 1
                              face forward plane 0 0 0 0 0 1 1 0 0 loop 1)";
  // Parses the disc again on each call, so the option acts on an edge that has not been split.
  const auto edgeCount = [disc] {
    return members_of<EDGE>(PreProcessed(ParseModel(disc).bodies[0].body), get_edges).size();
  };
  EXPECT_EQ(edgeCount(), 2U);
  const PushedOption skip("tavik_skip_split", 1);
  EXPECT_EQ(edgeCount(), 1U);
  // Splitting of faces is off too: the torus keeps its one face, where it would otherwise have
  // four.
  EXPECT_EQ(FaceCount(PreProcessed(LoadBody("torus"))), 1);
}

TEST(PreProcess, WithSplittingOffLetsAClosedFaceFailTheComputationAtMost) {
  const PushedOption skip("tavik_skip_split", 1);
  std::vector<ENTITY_LIST> scenes = {ParseModel("body solid face forward sphere 0 0 0 0 0 1 1 0 0 2").body_list()};
  for (const std::string& name : GalleryParts()) scenes.push_back(LoadModel(name).body_list());
  for (const ENTITY_LIST& bodies : scenes) {
    ENTITY_LIST results;
    const outcome result = TryCompute(bodies, kObliqueView, results);
    // Closed faces left whole need not be computable. What is required is that the call returns,
    // with success or with this one error number.
    EXPECT_TRUE(result.ok() || result.error_number() == tavik_error_number(TavikMessage::kGeneralFailure))
        << find_err_ident(result.error_number());
  }
}

TEST(PreProcess, RemovesAFaceWithAnEdgeOfNoLengthOnlyWhenAsked) {
  BODY* const body = LoadBody("box");
  // The interval shrinks to the single parameter 0, which gives the edge no length.
  members_of<EDGE>(body, get_edges).front()->set_curve_range(NOXinterval(0));
  EXPECT_EQ(FaceCount(PreProcessed(body)), 6);
  const PushedOption remove("tavik_remove_bad_faces", 1);
  // The edge bounds two faces of the box and both go, leaving 6 - 2 = 4.
  EXPECT_EQ(FaceCount(PreProcessed(body)), 4);
  // With the option still on, the cone loses nothing: its base and the two halves of its lateral
  // face remain.
  EXPECT_EQ(FaceCount(PreProcessed(LoadBody("cone"))), 3);
}

TEST(PreProcess, GrowsInProportionToTheHolesOfAPlate) {
  // The count starts after loading, so it holds only the entities that pre-processing adds.
  const auto entitiesMade = [](const char* name) {
    BODY* const body = LoadBody(name);
    const size_t before = LiveEntities();
    PreProcessed(body);
    return static_cast<double>(LiveEntities() - before);
  };
  // Four times the holes must cost four times the entities; growth with the square would give 16.
  EXPECT_NEAR(entitiesMade("plate_1600_holes") / entitiesMade("plate_400_holes"), 4, 0.1);
}

TEST(ExaminePcurves, ShiftsAPcurveFromAnotherPeriodAndWarnsOfOtherGaps) {
  constexpr double kPeriod = 2 * kHalfTurn;
  const struct {
    NOXpar_vec displacement;
    bool tolerant;
    bool fix;
    double remainingGap;
    bool warns;
  } kCases[] = {
      {{kPeriod + 1e-5, 0}, false, true, 0, false}, {{kPeriod + 1e-5, 0}, true, true, 1e-5, false},
      {{kPeriod, 0}, false, false, kPeriod, true},  {{0, -kPeriod}, false, true, 0, false},
      {{0, 0.01}, false, true, 0.01, true},
  };
  // Whole periods are taken out when fixing is on, so a shift of one period and 1e-5 leaves 1e-5.
  // That remainder is closed too on an exact edge, but is kept, without a warning, on an edge
  // whose tolerance covers it. A shift of 0.01 holds no whole period, so it stays and is warned
  // of, as is a full period when fixing is off.
  for (const auto& [displacement, tolerant, fix, remainingGap, warns] : kCases) {
    FACE* const face = CurvedFace(PreProcessed(LoadBody("torus")));
    COEDGE* const last = face->loop()->start()->previous();
    last->geometry()->shift(displacement);
    last->edge()->set_tolerance(tolerant ? 1e-4 : 0);
    // Warnings pile up across the cases, so the list is emptied to count only those of this one.
    clear_warnings();
    Tavik_Utils::examine_face_pcurves(face, fix);
    const NOXpar_vec gap = last->geometry()->equation().start() - last->previous()->geometry()->equation().end();
    EXPECT_NEAR(gap.len(), remainingGap, 1e-12);
    // The flag is compared as a number, so a case that warns must do so exactly once.
    EXPECT_EQ(std::ranges::count(get_warnings(), tavik_error_number(TavikMessage::kPcurveTrouble)), warns);
  }
}

TEST(TavikUtils, FindsTheBodyOfTopologyOnly) {
  BODY* const body = LoadBody("box");
  FACE* const face = members_of<FACE>(body, get_faces).front();
  COEDGE* const coedge = face->loop()->start();
  for (ENTITY* entity :
       ENTITY_LIST{body, body->lump(), face->shell(), face, face->loop(), coedge, coedge->edge(), coedge->start()}) {
    EXPECT_EQ(Tavik_Utils::BodyOfEntity(entity), body);
  }
  EXPECT_EQ(Tavik_Utils::BodyOfEdge(coedge->edge()), body);
  // An attribute is not topology, so it has no body here even though its owner lies in one.
  EXPECT_EQ(Tavik_Utils::BodyOfEntity(new ATTRIB_HIDDEN(coedge->edge(), 1)), nullptr);
  EXPECT_EQ(Tavik_Utils::BodyOfEntity(nullptr), nullptr);
}

TEST(TavikUtils, DrawsPcurvesAsAScript) {
  FACE* const face = CurvedFace(LoadBody("cylinder"));
  EXPECT_FALSE(Tavik_Utils::draw_face_pcurves(face, nullptr));
  std::string script(1 << 16, '\0');
  std::FILE* const file = fmemopen(script.data(), script.size(), "w");
  EXPECT_TRUE(Tavik_Utils::draw_face_pcurves(face, file));
  // Closing the stream flushes it into the string, which can be read only after that. The rest of
  // the 65536 bytes stays zero, so the checks look for parts of the text.
  std::fclose(file);
  EXPECT_THAT(script, testing::StartsWith("; --- set up the view\n(view:dl)\n"));
  EXPECT_THAT(script, HasSubstr("3.341593 0.000000) \"V\"))\n"));
  EXPECT_THAT(script, HasSubstr("; --- reversed curve wrt the coedge\n; --- forward pcurve\n(define pcurve"));
}

}  // namespace
