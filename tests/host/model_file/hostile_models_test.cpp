/*
 * Feeds the model reader broken or absurd texts and compares its whole message, line number
 * included, with the expected one. Some texts are stored files, some are gallery parts with one
 * passage replaced, and some are written out in the test. ReadingError turns the outcome into a
 * string, so accepted and refused variants can stand in one table. Near misses that must still
 * load sit beside the refusals and fix where each limit lies.
 */
#include "tests/support/hostile_models.h"

#include <gmock/gmock.h>

#include <chrono>
#include <fstream>
#include <sstream>

#include "tests/host/model_file/reading_error.h"
#include "tests/support/gallery.h"

namespace {

using std::chrono::steady_clock;

/// However absurd the geometry, a model is refused before anything costly is done with it.
constexpr std::chrono::milliseconds kQuickly{500};

// A file that can't be opened gives an empty string, not an error. Callers therefore check that
// the text is not empty, or that the passage they want to replace is in it.
std::string TextOf(const std::string& path) {
  std::ostringstream text;
  text << std::ifstream(path).rdbuf();
  return text.str();
}

TEST(HostileModels, AreRefusedWithTheirLineAtOnce) {
  for (const auto& [name, refusal, drawnAs, knownWrong] : kHostileModels) {
    SCOPED_TRACE(name);
    const std::string text = TextOf(HostileModelPath(name));
    ASSERT_FALSE(text.empty());
    // The clock starts after the file has been read, so the limit covers the parsing alone.
    const auto start = steady_clock::now();
    // A null refusal marks a model that must load in spite of its odd geometry.
    EXPECT_EQ(ReadingError(text), refusal ? refusal : "no error");
    EXPECT_LT(steady_clock::now() - start, kQuickly);
  }
}

TEST(HostileModels, AFaceMayLieOffItsEdgesByAThousandthOfTheModel) {
  // The box measures 80 x 50 x 30, so its size is the root of 9800, and its top may lie 0.0990 off its edges.
  const std::string box = TextOf(GalleryPath("box"));
  const std::string top = "face forward plane -40 -25 15";
  // Without this check a changed gallery file would make the replace below throw on npos instead
  // of failing with a clear message.
  ASSERT_NE(box.find(top), std::string::npos);
  const struct {
    const char* height;
    const char* error;
  } kTops[] = {
      {"15.098", "no error"},
      {"14.902", "no error"},
      {"15.1", "line 11: the edge lies off its face"},
      {"14.9", "line 11: the edge lies off its face"},
  };
  // The original top is at z = 15, so 15.098 is 0.098 off and passes, while 15.1 is 0.1 off and
  // fails. The cases at 14.902 and 14.9 show that the limit holds on both sides.
  for (const auto& [height, error] : kTops) {
    std::string moved = box;
    moved.replace(moved.find(top), top.size(), std::string("face forward plane -40 -25 ") + height);
    EXPECT_EQ(ReadingError(moved), error) << height;
  }
}

TEST(HostileModels, AnEdgeMustFollowItsFaceBetweenItsEnds) {
  // The arcs of the half pipe run round its cylinder from rim to rim, 3.7 rad apart.
  const std::string pipe = TextOf(GalleryPath("half_pipe_sheet"));
  const std::string arc = "edge 2 1 3 ellipse 0.3 4 -40 0 0 1 0 0 0 0 25 1";
  ASSERT_NE(pipe.find(arc), std::string::npos);
  // The first entry puts the arc back unchanged, to show that the replacement itself does no harm.
  // The others keep the arc's ends, so only a look between the ends can refuse them: the middle of
  // the chord is about 6.9 from the arc's centre, where the radius is 25.
  const struct {
    const char* edge;
    const char* error;
  } kEdges[] = {
      {"edge 2 1 3 ellipse 0.3 4 -40 0 0 1 0 0 0 0 25 1", "no error"},
      // The chord of the arc, and an arc of another circle through the same ends.
      {"edge 2 1 3 line 0 1 -40 -7.38800516653349 23.8834122281401 0 26.3080675492317 -40.2245027497304",
       "line 7: the edge lies off its face"},
      {"edge 2 1 3 spline 2 3 0 0 0 1 1 1 -40 -7.38800516653349 23.8834122281401 1 -40 30 30 1 "
       "-40 18.9200623826982 -16.3410905215903 1",
       "line 7: the edge lies off its face"},
  };
  for (const auto& [edge, error] : kEdges) {
    std::string changed = pipe;
    changed.replace(changed.find(arc), arc.size(), edge);
    EXPECT_EQ(ReadingError(changed), error) << edge;
  }
}

TEST(HostileModels, ACurvedFaceMustLieLeftOfItsLoops) {
  // Turned round, each of these faces would be the rest of its surface, without an end: the side of a rod, a cone
  // with its tip, a sheet, and the bore of a tube.
  const struct {
    const char* part;
    const char* face;
    int line;
  } kFaces[] = {{"cylinder", "face forward cone", 6},
                {"cone", "face forward cone", 6},
                {"half_pipe_sheet", "face forward cone", 10},
                {"tube", "face reversed cone", 19}};
  for (const auto& [part, face, line] : kFaces) {
    SCOPED_TRACE(part);
    std::string turned = TextOf(GalleryPath(part));
    const std::size_t at = turned.find(face);
    ASSERT_NE(at, std::string::npos);
    const std::string_view sense = std::string_view(face).starts_with("face forward") ? "forward" : "reversed";
    // The sense word starts after the five characters of "face ". The old word's length is what
    // gets replaced, as the two words differ in length, and no line break is added, so the line
    // numbers in the table stay valid.
    turned.replace(at + 5, sense.size(), sense == "forward" ? "reversed" : "forward");
    EXPECT_EQ(ReadingError(turned), "line " + std::to_string(line) + ": the loops wind against the face's normal");
  }
}

TEST(HostileModels, AnEmptyBodyIsReadAndACutOffOneIsNot) {
  const Model model = ReadModelFile(HostileModelPath("empty_body_beside_a_box"));
  ASSERT_EQ(model.bodies.size(), 2U);
  // The empty body still has a lump and a shell; only the shell's face is null.
  EXPECT_EQ(model.bodies[0].body->lump()->shell()->face(), nullptr);
  EXPECT_NE(model.bodies[1].body->lump()->shell()->face(), nullptr);

  // An empty body is accepted only beside one with a face. Once a body holds a vertex but no face,
  // the message blames the body instead of the model.
  EXPECT_EQ(ReadingError("body solid"), "line 1: the model has no face");
  EXPECT_EQ(ReadingError("body solid vertex 1 0 0 0"), "line 1: the body has no face");
}

TEST(HostileModels, ASheetMayNotHoldAFaceTwice) {
  constexpr std::string_view kSquare = R"(body sheet
vertex 1 0 0 0
vertex 2 10 0 0
vertex 3 10 10 0
vertex 4 0 10 0
edge 1 1 2 line 0 10 0 0 0 1 0 0
edge 2 2 3 line 0 10 10 0 0 0 1 0
edge 3 4 3 line 0 10 0 10 0 1 0 0
edge 4 1 4 line 0 10 0 0 0 0 1 0
face forward plane 0 0 0 0 0 1 1 0 0
  loop 1 2 -3 -4
)";
  // Seen from above, the square's own loop 1 2 -3 -4 runs counterclockwise through vertices 1, 2,
  // 3, 4. This one runs 1, 4, 3, 2, which lies to the left for a reversed face, and takes each
  // edge in the opposite sense.
  const std::string kUnder = "face reversed plane 0 0 0 0 0 1 1 0 0\n  loop 4 3 -2 -1\n";
  const std::string kAgain = "face forward plane 0 0 0 0 0 1 1 0 0\n  loop 1 2 -3 -4\n";
  const std::string kClockwise = "face forward plane 0 0 0 0 0 1 1 0 0\n  loop 4 3 -2 -1\n";
  EXPECT_EQ(ReadingError(kSquare), "no error");
  EXPECT_EQ(ReadingError(std::string(kSquare) + kUnder), "no error") << "both sides of a sheet";
  EXPECT_EQ(ReadingError(std::string(kSquare) + kAgain),
            "line 12: the face uses an edge in the same sense as another face");
  // The replacement is exactly as long as the face and loop it overwrites, so its own size can
  // serve as the count to remove.
  EXPECT_EQ(ReadingError(std::string(kSquare).replace(kSquare.find("face"), kClockwise.size(), kClockwise)),
            "line 10: the loops wind against the face's normal");
}

TEST(HostileModels, AWholeFaceMayNotBeGivenTwice) {
  // The second case shows that another axis, the other sense and a radius off by 0.01 don't make a
  // different ball. A radius of 30 does, and so does placing the same ball in a second body.
  const struct {
    const char* text;
    const char* error;
  } kBalls[] = {
      {"body solid face forward sphere 0 0 0 0 0 1 1 0 0 40\nface forward sphere 0 0 0 0 0 1 1 0 0 40",
       "line 2: the face is given twice"},
      {"body solid face forward sphere 0 0 0 0 0 1 1 0 0 40\nface reversed sphere 0 0 0 1 0 0 0 1 0 40.01",
       "line 2: the face is given twice"},
      {"body solid face forward sphere 0 0 0 0 0 1 1 0 0 40\nface reversed sphere 0 0 0 0 0 1 1 0 0 30", "no error"},
      {"body solid face forward sphere 0 0 0 0 0 1 1 0 0 40\nbody solid face forward sphere 0 0 0 0 0 1 1 0 0 40",
       "no error"},
  };
  for (const auto& [text, error] : kBalls) EXPECT_EQ(ReadingError(text), error) << text;
}

TEST(HostileModels, APlaneRoundAPointIsRefused) {
  EXPECT_EQ(ReadingError("body sheet vertex 1 0 0 0 edge 1 1 1 apex\nface forward plane 0 0 0 0 0 1 1 0 0 loop 1"),
            "line 2: the loops wind against the face's normal");
}

}  // namespace
