#include <gmock/gmock.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/drawing_check.h"
#include "tests/support/gallery.h"

namespace {

namespace fs = std::filesystem;
using testing::MatchesRegex;

std::string Contents(const fs::path& path) {
  std::ostringstream text;
  text << std::ifstream(path).rdbuf();
  return text.str();
}

std::vector<Polyline> Polylines(const std::string& svg, const std::string& cssClass) {
  const std::string opening = "<polyline class=\"" + cssClass + "\" points=\"";
  std::vector<Polyline> lines;
  for (std::size_t at = svg.find(opening); at != std::string::npos; at = svg.find(opening, at + 1)) {
    std::istringstream numbers(svg.substr(at + opening.size()));
    Polyline& line = lines.emplace_back();
    char comma = 0;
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
    const std::string command =
        "cd '" + folder_.string() + "' && '" TAVIK_DRAW_PROGRAM "' " + arguments + " >out 2>err";
    return WEXITSTATUS(std::system(command.c_str()));
  }

  const fs::path folder_ = fs::path(testing::TempDir()) / ("tavik-draw-" + std::to_string(getpid()));
};

TEST_F(DrawProgram, WritesTheTrueDrawing) {
  const ExpectedView expected = ReadViews(GalleryPath("stepped_block", ".views")).back();
  ASSERT_TRUE(expected.view.perspective);
  const std::string view = "--eye " + AsArgument(expected.view.eye) + " --target " + AsArgument(expected.view.target);
  ASSERT_EQ(Run("part.model " + view + " -o a.svg --perspective"), 0) << Contents(folder_ / "err");
  EXPECT_THAT(Contents(folder_ / "out"), MatchesRegex("computed in [0-9.]+ ms\n"));
  const std::string svg = Contents(folder_ / "a.svg");
  const Drawing drawn{Polylines(svg, "visible"), Polylines(svg, "hidden")};
  EXPECT_LE(FindWrongInk(drawn, expected.drawing, expected.tolerance).amount, kAllowedWrongInk);
}

TEST_F(DrawProgram, ChoosesAViewAndExplainsItself) {
  ASSERT_EQ(Run("part.model -o a.svg"), 0) << Contents(folder_ / "err");
  EXPECT_FALSE(Polylines(Contents(folder_ / "a.svg"), "hidden").empty());
  EXPECT_EQ(Run("--help"), 0);
  EXPECT_THAT(Contents(folder_ / "out"), testing::StartsWith("usage: tavik-draw"));
}

TEST_F(DrawProgram, FailsWithOneLineAndNoPicture) {
  std::ofstream(folder_ / "bad.model") << "body solid\nvertex 1 0 0";
  for (const char* arguments : {
           "",
           "part.model",
           "part.model -o a.svg --eye",
           "part.model -o a.svg --eye 1,2",
           "part.model -o a.svg --eye 1,2,3x",
           "part.model -o a.svg --eye 1,2,nan",
           "part.model -o a.svg --eye 1,2,3 --target 1,2,3",
           "part.model -o a.svg --colour",
           "part.model part.model -o a.svg",
           "missing.model -o a.svg",
           "bad.model -o a.svg",
           "part.model -o missing/a.svg",
       }) {
    SCOPED_TRACE(arguments);
    EXPECT_EQ(Run(arguments), EXIT_FAILURE);
    EXPECT_THAT(Contents(folder_ / "err"), MatchesRegex("tavik-draw: [^\n]+\n"));
    EXPECT_FALSE(fs::exists(folder_ / "a.svg"));
  }
}

}  // namespace
