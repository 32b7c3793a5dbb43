/*
 * Runs the drawing program through the shell and judges it by its exit code, its two output
 * streams and the SVG it writes. Each test has a fresh folder in which Run leaves the files out
 * and err, so these must be read before the next Run overwrites them. Picture turns the SVG back
 * into polylines, which FindWrongInk compares with a view stored for the gallery part.
 */
#include <gmock/gmock.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "tests/support/drawing_check.h"
#include "tests/support/gallery.h"
#include "tests/support/hostile_models.h"

namespace {

namespace fs = std::filesystem;
using testing::MatchesRegex;

// A file that cannot be opened reads as an empty string, so a missing output shows up as a failed
// match and not as an exception.
std::string Contents(const fs::path& path) {
  std::ostringstream text;
  text << std::ifstream(path).rdbuf();
  return text.str();
}

std::vector<Polyline> Polylines(const std::string& svg, const std::string& cssClass) {
  // The text is matched literally: class must come first, then points, with one space between
  // them.
  const std::string opening = "<polyline class=\"" + cssClass + "\" points=\"";
  std::vector<Polyline> lines;
  for (std::size_t at = svg.find(opening); at != std::string::npos; at = svg.find(opening, at + 1)) {
    std::istringstream numbers(svg.substr(at + opening.size()));
    Polyline& line = lines.emplace_back();
    char comma = 0;
    // SVG's y axis points down, so y is negated: "0,-5 10,-5" gives (0, 5) and (10, 5). The
    // closing quote is no number and ends the loop.
    for (double x = 0, y = 0; numbers >> x >> comma >> y;) line.push_back({x, -y});
  }
  return lines;
}

std::string AsArgument(const NOXposition& point) {
  return std::to_string(point.x()) + ',' + std::to_string(point.y()) + ',' + std::to_string(point.z());
}

/// Runs tavik-draw in a folder of its own, which holds part.model.
class DrawProgram : public testing::Test {
 protected:
  DrawProgram() {
    fs::create_directory(folder_);
    fs::copy_file(GalleryPath("stepped_block"), folder_ / "part.model");
  }
  ~DrawProgram() override { fs::remove_all(folder_); }

  int Run(const std::string& arguments) const {
    // The arguments stand unquoted so that the shell splits them into words. After the cd,
    // relative names such as a.svg, out and err all land in the test's folder.
    const std::string command =
        "cd '" + folder_.string() + "' && '" TAVIK_DRAW_PROGRAM "' " + arguments + " >out 2>err";
    // std::system returns a wait status, not the exit code itself, which has to be extracted
    // before it can be compared with EXIT_FAILURE.
    return WEXITSTATUS(std::system(command.c_str()));
  }

  Drawing Picture(const std::string& name) const {
    const std::string svg = Contents(folder_ / name);
    return {Polylines(svg, "visible"), Polylines(svg, "hidden")};
  }

  // The process id keeps test processes that run side by side out of each other's folders; within
  // one process the destructor clears the folder before the next test makes it again.
  const fs::path folder_ = fs::path(testing::TempDir()) / ("tavik-draw-" + std::to_string(getpid()));
};

ExpectedView TrueView(const std::string& name, const std::string& part = "stepped_block") {
  for (ExpectedView& expected : ReadViews(GalleryPath(part, ".views"))) {
    if (expected.name == name) return expected;
  }
  throw std::runtime_error("no view " + name);
}

TEST_F(DrawProgram, WritesTheTrueDrawing) {
  const ExpectedView expected = TrueView("perspective2");
  // The command below passes --perspective regardless of the stored view, so the two must agree
  // for the comparison to mean anything.
  ASSERT_TRUE(expected.view.perspective);
  const std::string view = "--eye " + AsArgument(expected.view.eye) + " --target " + AsArgument(expected.view.target);
  ASSERT_EQ(Run("part.model " + view + " -o a.svg --perspective"), 0) << Contents(folder_ / "err");
  EXPECT_THAT(Contents(folder_ / "out"), MatchesRegex("computed in [0-9.]+ ms\n"));
  EXPECT_LE(FindWrongInk(Picture("a.svg"), expected.drawing, expected.tolerance).amount, kAllowedWrongInk);
}

TEST_F(DrawProgram, ChoosesAViewAndExplainsItself) {
  // The gallery's isometric view looks at the middle of the block, and a parallel view is the same from any distance.
  const ExpectedView isometric = TrueView("iso");
  ASSERT_EQ(Run("part.model -o a.svg"), 0) << Contents(folder_ / "err");
  EXPECT_LE(FindWrongInk(Picture("a.svg"), isometric.drawing, isometric.tolerance).amount, kAllowedWrongInk);
  EXPECT_EQ(Run("--help"), 0);
  EXPECT_THAT(Contents(folder_ / "out"), testing::StartsWith("usage: tavik-draw"));
}

TEST_F(DrawProgram, FailsWithOneLineAndNoPicture) {
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // program runs.
  std::ofstream(folder_ / "bad.model") << "body solid\nvertex 1 0 0";
  // The cases share one folder, so a picture left by one of them would fail the later ones too.
  for (const char* arguments : {
           "", "part.model", "part.model -o a.svg --eye", "part.model -o a.svg --eye 1,2",
           "part.model -o a.svg --eye 1,2,3x", "part.model -o a.svg --eye 1,2,nan",
           "part.model -o a.svg --eye 1,2,3 --target 1,2,3", "part.model -o a.svg --colour",
           "part.model part.model -o a.svg", "missing.model -o a.svg", ". -o a.svg", "bad.model -o a.svg",
           "part.model -o missing/a.svg",
           "part.model -o a.svg --eye 1e300,0,0",  // The library finds that the view makes no sense.
       }) {
    SCOPED_TRACE(arguments);
    EXPECT_EQ(Run(arguments), EXIT_FAILURE);
    // MatchesRegex must match the whole text, so a second line or an empty message fails.
    EXPECT_THAT(Contents(folder_ / "err"), MatchesRegex("tavik-draw: [^\n]+\n"));
    EXPECT_FALSE(fs::exists(folder_ / "a.svg"));
  }
}

TEST_F(DrawProgram, SaysWhyItCannotDraw) {
  // The block spans 90 x 60 x 50 from the origin.
  std::ofstream(folder_ / "tiny.model") << Contents(GalleryPath("stepped_block"))
                                        << "place 1e-9 0 0 0 1e-9 0 0 0 1e-9 0 0 0\n";
  // The first eye is the very middle of the block. The second is 10 above its top and looks
  // further up, which leaves the whole block behind it. 1e39 exceeds the largest float, about
  // 3.4e38. The tiny block measures 9e-8 x 6e-8 x 5e-8.
  const struct {
    const char* arguments;
    const char* cause;
  } kCauses[] = {
      {"part.model -o a.svg --perspective --eye 45,30,25 --target 45,30,-100",
       "the eye must not lie within the model's box"},
      {"part.model -o a.svg --perspective --eye 45,30,60 --target 45,30,200",
       "the model must lie wholly before the eye"},
      {"part.model -o a.svg --eye 1e39,0,0", "the eye or the target lies too far for the single precision"},
      {"part.model -o a.svg --target 0,-1e39,0", "the eye or the target lies too far for the single precision"},
      {"tiny.model -o a.svg", "the model is too small to have a tolerance"},
  };
  for (const auto& [arguments, cause] : kCauses) {
    SCOPED_TRACE(arguments);
    EXPECT_EQ(Run(arguments), EXIT_FAILURE);
    EXPECT_THAT(Contents(folder_ / "err"), testing::HasSubstr(cause));
    EXPECT_FALSE(fs::exists(folder_ / "a.svg"));
  }
}

TEST_F(DrawProgram, WritesWhatItIsToldAndSaysWhenTheNameIsNoPicture) {
  // A name without the SVG ending earns a message in err but still counts as success.
  ASSERT_EQ(Run("part.model -o drawing.txt"), 0) << Contents(folder_ / "err");
  EXPECT_THAT(Contents(folder_ / "err"), MatchesRegex("tavik-draw: drawing.txt [^\n]+ .svg\n"));
  EXPECT_THAT(Contents(folder_ / "drawing.txt"), testing::StartsWith("<svg"));
  std::vector<std::string> written;
  for (const auto& entry : fs::directory_iterator(folder_)) written.push_back(entry.path().filename());
  // The list is exact, so a leftover temporary file would fail here.
  EXPECT_THAT(written, testing::UnorderedElementsAre("part.model", "drawing.txt", "out", "err"));
}

TEST_F(DrawProgram, RefusesHostileModelsAtOnceAndDrawsTheRestAsTheirEquals) {
  constexpr std::chrono::seconds kAtOnce{1};
  for (const auto& [name, refusal, drawnAs, knownWrong] : kHostileModels) {
    SCOPED_TRACE(name);
    // Each model takes the same name in turn; without overwrite_existing the second copy would
    // throw.
    fs::copy_file(HostileModelPath(name), folder_ / "hostile.model", fs::copy_options::overwrite_existing);
    if (refusal) {
      // The measured time includes starting the shell and the program.
      const auto start = std::chrono::steady_clock::now();
      EXPECT_EQ(Run("hostile.model -o a.svg"), EXIT_FAILURE);
      EXPECT_LT(std::chrono::steady_clock::now() - start, kAtOnce);
      EXPECT_EQ(Contents(folder_ / "err"), std::string("tavik-draw: hostile.model: ") + refusal + "\n");
      // Nothing removes a.svg between models, so this holds only while the refused models stand
      // before the drawn ones in kHostileModels.
      EXPECT_FALSE(fs::exists(folder_ / "a.svg"));
      continue;
    }
    int wrongViews = 0;
    for (const ExpectedView& expected : ReadViews(GalleryPath(drawnAs, ".views"))) {
      const std::string view = "--eye " + AsArgument(expected.view.eye) + " --target " +
                               AsArgument(expected.view.target) + (expected.view.perspective ? " --perspective" : "");
      // A model listed as known to be wrong must still be drawn without an error; only its picture
      // may differ.
      ASSERT_EQ(Run("hostile.model -o a.svg " + view), 0) << Contents(folder_ / "err");
      const bool right =
          FindWrongInk(Picture("a.svg"), expected.drawing, expected.tolerance).amount <= kAllowedWrongInk;
      if (!right && !knownWrong) ADD_FAILURE() << expected.name << " is drawn wrong";
      wrongViews += right ? 0 : 1;
    }
    // One wrong view is enough to stay on the list, so a model with nine right views and one wrong
    // passes. Once all are right the count is 0 and the test fails until the entry is changed.
    if (knownWrong) {
      EXPECT_GT(wrongViews, 0) << "no longer wrong: take it off the list";
    }
  }
}

}  // namespace
