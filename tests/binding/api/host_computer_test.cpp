// The one call over a computer of the host's, which here reports a script: all that the call does around the engine.

#include <gmock/gmock.h>

#include "PublicInterfaces/hlr_computer.h"
#include "host/services/options.h"
#include "host/topology/queries.h"
#include "tests/binding/api/results.h"
#include "tests/support/gallery.h"
#include "tests/support/saved_text.h"

namespace {

using testing::ElementsAre;
using Visibility = HLRResultBrowser::Visibility;

// Raised inside the scripted computer; finding it in the outcome shows that the call passed the
// error on unchanged.
constexpr int kScriptedError = 4242;

/// An edge with one part.
struct ScriptedEdge {
  // Null makes the part a silhouette.
  EDGE* edge = nullptr;
  FACE* face = nullptr;
  Visibility visibility = Visibility::kVisible;
  bool smooth = false;
  // Marks an edge that comes from splitting a face; the browser reports it through
  // isCurrentHLREdgeHidden, apart from the visibility.
  bool cut = false;
  bool reflect = false;
  // Serves both as the end parameter, with the start at 0, and as the length of the polyline.
  double length = 1;
  // The number that AddBody returned for the placed body, counted from 1.
  int bodyNumber = 1;
};

enum class Step { kNone, kAddBody, kSetView, kCompute, kLastEdge };

// What the scripted computer should report and what it was given. It is global because the call
// creates the computer and browser itself, out of the test's reach; the fixture resets it for each
// test.
struct Script {
  std::vector<ScriptedEdge> edges;
  Step failingStep = Step::kNone;
  std::vector<double> placements;  ///< Receives the twelve numbers of each.
  std::vector<double> computeArguments;

  // Raises the scripted error at the chosen step. No caller passes kNone, so a script left at its
  // default never fails.
  void Reach(Step step) const {
    if (step == failingStep) sys_error(kScriptedError);
  }
} script;

class ScriptedBrowser final : public HLRResultBrowser {
  void SelectAll() override { index_ = 0; }
  int GetCountEdges() override { return static_cast<int>(script.edges.size()); }
  // SelectAll already stands on the first edge, so this moves to the second and answers 0 once
  // past the end. The failure at the last edge is raised on arriving there, which takes a script
  // of at least two edges.
  int GoToNextEdge() override {
    if (++index_ == GetCountEdges() - 1) script.Reach(Step::kLastEdge);
    return index_ < GetCountEdges();
  }
  EDGE* GetEdge() override { return Current().edge; }
  FACE* GetFace(int) override { return Current().face; }
  int GetIdentityHLREdge() override { return Current().bodyNumber; }
  int IsSmooth() override { return Current().smooth; }
  int isCurrentHLREdgeSmooth() override { return Current().smooth; }
  int isCurrentHLREdgeHidden() override { return Current().cut; }
  int GetCountParts() override { return 1; }
  int GoToNextPart() override { return 0; }
  Visibility GetVisibility() override { return Current().visibility; }
  int IsReflect() override { return Current().reflect; }
  void GetStartParam(double* parameter) override { *parameter = 0; }
  void GetEndParam(double* parameter) override { *parameter = Current().length; }
  /// A polyline as long as the part.
  float* GetFloatPointsOfCurrentCurveDiscretized(int* count) override {
    *count = 2;
    // Only the end's x depends on the part: a length of 0.3 runs from x = 1 to 1.3. The array
    // belongs to the browser and is overwritten for the next part.
    points_[3] = static_cast<float>(points_[0] + Current().length);
    return points_;
  }

  // The checked access throws when a part is asked for past the last edge.
  const ScriptedEdge& Current() const { return script.edges.at(index_); }

  int index_ = 0;
  float points_[6] = {1, 2, 3, 0, 2, 3};
};

class ScriptedComputer final : public HLRComputer {
  void CreateEntityBuilder() override {}
  void SetExactMode() override {}
  void SetSmoothCosine(double) override {}
  // Records only what is passed, so a body without a placement leaves no numbers behind. The
  // numbers returned count up in the order of adding, and ScriptedEdge::bodyNumber refers to them.
  int AddBody(ENTITY*, const double* matrix, const double* translation) override {
    script.Reach(Step::kAddBody);
    if (matrix) script.placements.insert(script.placements.end(), matrix, matrix + 9);
    if (translation) script.placements.insert(script.placements.end(), translation, translation + 3);
    return ++bodies_;
  }
  void SetViewParameters(const double*, const double*, int) override { script.Reach(Step::kSetView); }
  void Compute(int calibrate, double sag, double tolerance) override {
    // Comes before the recording, so after a failure at this step the arguments stay as they were.
    script.Reach(Step::kCompute);
    script.computeArguments = {static_cast<double>(calibrate), sag, tolerance};
  }
  // These two values differ from the options' own and are exact in binary, so the tests can
  // compare them for equality.
  double GetSag() override { return 0.5; }
  double GetTolerance() override { return 0.25; }
  DerivedFromNOXUseCounted_sptr<HLRResultBrowser> GetResultBase() override {
    return DerivedFromNOXUseCounted_sptr<HLRResultBrowser>(new ScriptedBrowser);
  }

  int bodies_ = 0;
};

// Resets the script and puts the scripted computer in place of the usual one for the length of a
// test. The destructor takes it out again, or later tests in the same program would get scripted
// results.
class HostComputer : public testing::Test {
 protected:
  HostComputer() {
    script = {};
    SetHLRComputerCreateFunction([](HLRComputer** computer) { *computer = new ScriptedComputer; });
  }
  ~HostComputer() override { SetHLRComputerCreateFunction(nullptr); }

  // The order of these members matters: each is initialised from the one before it.
  BODY* const body_ = LoadBody("box");
  FACE* const face_ = body_->lump()->shell()->face();
  EDGE* const edge_ = face_->loop()->start()->edge();
  const ENTITY_LIST bodies_ = {body_};
};

// Each row gives one reported part and the state, code and edge expected in the result. Smoothness
// changes the code of visible and hidden edges only: parts seen end-on or occluded keep a plain
// code. An outline becomes a silhouette and loses its smoothness, and it names its edge unless
// that edge is a cut.
TEST_F(HostComputer, PartsGetTheirCodes) {
  using enum TavikSegVis;
  constexpr TavikSegSta kEdge = TavikSegSta::kEdge, kSilhouette = TavikSegSta::kSilhouette;
  // A double-sided face with material on both sides. A silhouette on it cannot be seen, so it must
  // come out hidden although the computer reports it visible.
  FACE* const embedded = face_->next();
  embedded->set_sides(Sidedness::kDoubleSided);
  embedded->set_cont(SheetContainment::kBothInside);
  const struct {
    const char* name;
    ScriptedEdge part;
    TavikSegSta state;
    TavikSegVis code;
    EDGE* named;
  } kCases[] = {
      {"visible", {edge_, face_}, kEdge, kVisible, edge_},
      {"hidden", {edge_, face_, Visibility::kHidden}, kEdge, kHidden, edge_},
      {"end-on", {edge_, face_, Visibility::kSeenEndOn, true}, kEdge, kHidden, edge_},
      {"occluded", {edge_, face_, Visibility::kOccluded, true}, kEdge, kOccluded, edge_},
      {"smooth", {edge_, face_, Visibility::kVisible, true}, kEdge, kVisibleSmooth, edge_},
      {"smooth and hidden", {edge_, face_, Visibility::kHidden, true}, kEdge, kHiddenSmooth, edge_},
      {"smooth outline", {.edge = edge_, .face = face_, .smooth = true, .reflect = true}, kSilhouette, kVisible, edge_},
      {"cut outline", {.edge = edge_, .face = face_, .cut = true, .reflect = true}, kSilhouette, kVisible, nullptr},
      {"silhouette", {.face = face_, .smooth = true}, kSilhouette, kVisible, nullptr},
      {"silhouette in material", {.face = embedded}, kSilhouette, kHidden, nullptr},
  };
  for (const auto& [name, part, state, code, named] : kCases) {
    SCOPED_TRACE(name);
    // A cut edge that is no outline goes before every part and must give no result; otherwise the
    // list would hold two stretches.
    script.edges = {{.edge = edge_, .face = face_, .cut = true}, part};
    const ENTITY_LIST results = Compute(bodies_, kObliqueView);
    ASSERT_THAT(StretchesOf(results), ElementsAre(Stretch{0, 1, state, code}));
    const TAVIK_EDGE& result = *AsEdges(results)[0];
    EXPECT_EQ(result.GetEdge(), named);
    EXPECT_EQ(result.GetCurveInt(), named ? named->geometry() : nullptr);
    EXPECT_EQ(result.GetBody(), body_);
  }
}

TEST_F(HostComputer, NamesNoEdgeOutsideTheGivenBodiesWhileArgumentsAreChecked) {
  // An edge of another box that was never passed to the call. While arguments are checked the
  // result must drop it; unchecked, it comes through as reported.
  EDGE* const stranger = LoadBody("box")->lump()->shell()->face()->loop()->start()->edge();
  script.edges = {{stranger, face_}};
  EXPECT_EQ(AsEdges(Compute(bodies_, kObliqueView)).at(0)->GetEdge(), nullptr);
  const PushedOption unchecked("api_checking", 0);
  EXPECT_EQ(AsEdges(Compute(bodies_, kObliqueView)).at(0)->GetEdge(), stranger);
}

TEST_F(HostComputer, OptionsChooseTheToleranceAndWithItTheShortestPart) {
  // One length below, one equal to and one above the tolerance of 0.001. Without options the
  // computer is asked to calibrate and all three parts stay, although it reports a tolerance of
  // 0.25.
  for (const double length : {0.0005, 0.001, 0.3}) script.edges.push_back({.face = face_, .length = length});
  EXPECT_EQ(Compute(bodies_, kObliqueView).count(), 3);
  EXPECT_THAT(script.computeArguments, ElementsAre(1, 0, 0));

  tavik_options options;
  options.set_self_calibrate(2);
  // Here the options' own values are passed on with calibration off. The part of 0.0005 goes, and
  // the one of exactly 0.001 stays.
  EXPECT_EQ(Compute(bodies_, kObliqueView, 0, &options).count(), 2);
  EXPECT_THAT(script.computeArguments, ElementsAre(0, 0.02, 0.001));
  EXPECT_EQ(options.get_resolution(), 0.001);

  options.set_self_calibrate(1);
  // With calibration the tolerance is the computer's 0.25, so only the part of 0.3 is left, and
  // the sag and tolerance used are written back into the options.
  EXPECT_EQ(Compute(bodies_, kObliqueView, 0, &options).count(), 1);
  EXPECT_EQ(options.get_sag_resolution(), 0.5);
  EXPECT_EQ(options.get_resolution(), 0.25);
}

TEST_F(HostComputer, PlacementsArriveAsColumnVectorMatricesAndComeBackInTheResults) {
  NOXtransf quarterTurn({{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}}, {10, 20, 30}, 2);
  int datum = 0;
  // Two placements but one datum: the second placement, null for the identity, has to come back
  // with null user data.
  qiv_body_occurrence occurrence(body_, {&quarterTurn, nullptr}, {&datum});
  // The parts are reported in the opposite order to the placements, so a result must find its
  // occurrence by the body number and not by its position.
  script.edges = {{.face = face_, .bodyNumber = 2}, {.face = face_, .bodyNumber = 1}};
  const std::vector<TAVIK_EDGE*> results = AsEdges(Compute(VOID_LIST{&occurrence}, kObliqueView));

  // The rows are transposed and scaled by 2, so (0, 1, 0) and (-1, 0, 0) become 0, -2, 0 and 2, 0,
  // 0. Nothing is recorded for the identity.
  EXPECT_THAT(script.placements, ElementsAre(0, -2, 0, 2, 0, 0, 0, 0, 2, 10, 20, 30));
  ASSERT_EQ(results.size(), 2U);
  EXPECT_TRUE(results[0]->GetOccurrence()->GetTransform()->transform().identity());
  EXPECT_EQ(results[0]->GetOccurrence()->GetUserData(), nullptr);
  const TAVIK_OCC& turned = *results[1]->GetOccurrence();
  // Traced: the turn takes (1, 2, 3) to (-2, 1, 3), the scale to (-4, 2, 6) and the shift to (6,
  // 22, 36).
  EXPECT_TRUE(same_point(NOXposition(1, 2, 3) * turned.GetTransform()->transform(), {6, 22, 36}));
  EXPECT_EQ(turned.GetUserData(), &datum);
  EXPECT_EQ(turned.GetBody(), body_);
  EXPECT_TRUE(same_point(results[1]->GetBox().low(), {1, 2, 3})) << "the points are placed already";
}

TEST_F(HostComputer, AFailureAtAnyStepFailsTheCallAndChangesNothing) {
  // Three edges, so that the failure at the last one comes when earlier parts have already been
  // read.
  script.edges = {{edge_, face_}, {edge_, face_}, {edge_, face_}};
  const std::string before = SavedText(bodies_);
  // An error raised while computing turns into the general failure; those from the other steps
  // keep their number.
  const std::pair<Step, int> kCases[] = {{Step::kAddBody, kScriptedError},
                                         {Step::kSetView, kScriptedError},
                                         {Step::kCompute, tavik_error_number(TavikMessage::kGeneralFailure)},
                                         {Step::kLastEdge, kScriptedError}};
  for (const auto& [step, error] : kCases) {
    script.failingStep = step;
    // Starts with an entry, to show that a failed call neither clears the list nor adds to it.
    ENTITY_LIST results = {face_};
    tavik_options options;
    EXPECT_EQ(TryCompute(bodies_, kObliqueView, results, 7, &options).error_number(), error);
    EXPECT_EQ(results.count(), 1);
    // The computer's own tolerance may reach the options only if the whole call succeeds.
    EXPECT_EQ(options.get_resolution(), tavik_options().get_resolution());
    EXPECT_EQ(SavedText(bodies_), before);
  }
}

TEST_F(HostComputer, NoResultsAreASuccessButNoComputerIsNot) {
  // The script has no edges here. An empty drawing is a proper answer, whereas a create function
  // that sets no computer makes the call fail.
  EXPECT_TRUE(Compute(bodies_, kObliqueView).empty());

  SetHLRComputerCreateFunction([](HLRComputer**) {});
  ENTITY_LIST results;
  EXPECT_FALSE(TryCompute(bodies_, kObliqueView, results).ok());
}

TEST_F(HostComputer, IsPassedOverWhileItsOptionIsOff) {
  const PushedOption off("use_VYX#_hlr", 0);
  // The twelve edges of the box are real results, since the script is empty; the missing arguments
  // confirm that the scripted computer was not used.
  EXPECT_EQ(Compute(bodies_, kObliqueView).count(), 12);
  EXPECT_TRUE(script.computeArguments.empty());
}

}  // namespace
