/*
 * Checks the reader on good models and on single faults. The gallery and the large models are
 * loaded whole and their topology is compared with their geometry. One small cone text serves the
 * rest: its placement is applied to a point, one passage at a time is spoilt to check the message,
 * and it is cut off at each length before the solid is complete.
 */
#include <gmock/gmock.h>

#include "host/geometry/spline_surface.h"
#include "host/topology/queries.h"
#include "tests/host/model_file/reading_error.h"
#include "tests/support/gallery.h"
#include "tests/support/saved_text.h"

namespace {

constexpr std::string_view kCone = R"(body solid
vertex 1 30 0 0
vertex 2 0 0 30
edge 1 1 1 ellipse 0 6.28318530717959 0 0 0 0 0 1 30 0 0 1
edge 2 2 2 apex
face forward cone 0 0 0 0 0 1 30 0 0 1 -0.785398163397448
  loop 1
  loop 2
face reversed plane 0 0 0 0 0 1 1 0 0
  loop -1
place 0 -2 0 2 0 0 0 0 2 10 20 30
)";

// A failed ASSERT here leaves only this helper; the calling test goes on with the next body.
void ExpectEdgesOnTheirFaces(const ModelBody& entry) {
  for (const FACE* face : members_of<FACE>(entry.body, get_faces)) {
    ASSERT_EQ(face->sides(), Sidedness::kSingleSided);
    ASSERT_EQ(face->cont(), SheetContainment::kBothOutside);
  }
  for (const COEDGE* coedge : members_of<COEDGE>(entry.body, get_coedges)) {
    const NOXposition middle = coedge->edge()->mid_pos();
    ASSERT_TRUE(same_point(surface_point_perp(coedge->face()->geometry()->equation(), middle), middle));
    ASSERT_FALSE(coedge->is_tolerant());
    // The edges of a sheet may lack a partner, and an apex edge has no curve, so the pairing below
    // is asked only of curved edges in solids.
    if (!entry.solid || !coedge->edge()->geometry()) continue;
    ASSERT_EQ(coedge->partner()->partner(), coedge);
    ASSERT_EQ(coedge->partner()->sense(), !coedge->sense());
  }
}

TEST(ModelFile, TheWholeGalleryLoads) {
  for (const std::vector<std::string>& names : {GalleryParts(), LargeModels()}) {
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names) {
      SCOPED_TRACE(name);
      for (const ModelBody& entry : LoadModel(name).bodies) ExpectEdgesOnTheirFaces(entry);
    }
  }
}

TEST(ModelFile, APlacementActsOnColumns) {
  const NOXtransf placement = ParseModel(kCone).bodies.at(0).placements.at(0);
  // Read as columns, the matrix takes (1, 0, 0) to (0, 2, 0), and the translation makes that (10,
  // 22, 30). Read as rows it would give (10, 18, 30).
  EXPECT_TRUE(same_point(NOXposition(1, 0, 0) * placement, {10, 22, 30}));
  EXPECT_DOUBLE_EQ(placement.scaling(), 2);
}

TEST(ModelFile, ASweptFaceKeepsItsHelix) {
  const FACE* const coil = LoadBody("spring")->lump()->shell()->face();
  const curve_ptr path = dynamic_cast<const spline&>(coil->geometry()->equation()).origin.path;
  EXPECT_TRUE(same_point(path->eval_position(path->param_range().end_pt()), {25, 0, 66}));
}

TEST(ModelFile, AFaultNamesItsLineAndLeavesNothing) {
  const struct {
    std::string_view good, bad, error;
  } kFaults[] = {
      {"body solid", "", "line 2: unexpected word 'vertex'"},
      {"face reversed", "fase reversed", "line 9: unexpected word 'fase'"},
      {"plane", "pl\x1b", "line 9: unexpected word 'pl?'"},
      {"vertex 2", "vertex 3", "line 3: '3' is out of range"},
      {"edge 2 2 2", "edge 2 2 3", "line 5: '3' is out of range"},
      {"loop -1", "loop -3", "line 10: '-3' is out of range"},
      {"loop -1", "loop 0", "line 10: edges are numbered from 1"},
      {"0 0 30", "0 inf 30", "line 3: 'inf' is not a finite number"},
      {"0 0 30", "0 1e999 30", "line 3: '1e999' is not a finite number"},
      {"apex", "spline 1 2000000000", "line 5: the file is too short for a count of 2000000000"},
      {"2 2 2 apex", "2 1 2 line 0 30 30 0 0 -1 0 1", "line 8: Edges of a loop do not join up"},
      {"2 2 2 apex", "2 2 2 line 0 1 0 0 30 1 0 0", "line 5: the edge misses its vertices"},
      {"plane 0 0 0 0 0 1", "plane 0 0 0 0 0 0", "line 9: a direction is zero"},
      {"0 0 1 1 0 0", "0 0 1 0 0 1", "line 9: the numbers define no curve or surface"},
      {"plane 0 0 0 0 0 1 1 0 0", "sphere 0 0 0 0 0 1 1 0 0 0", "line 9: the radius must be positive"},
      {"  loop 2\n", "", "line 5: no loop uses the edge"},
      {"place 0 -2", "place 1 -2", "line 11: the placement is not a rotation or mirror with a uniform scale"},
  };
  for (const auto& [good, bad, error] : kFaults) {
    EXPECT_EQ(ReadingError(std::string(kCone).replace(kCone.find(good), good.size(), bad)), error);
  }
  EXPECT_THROW(ReadModelFile(GalleryPath("no_such_part")), ModelFileError);
}

TEST(ModelFile, ASolidThatIsCutShortIsRefused) {
  // The bound is left out because the text up to there is already a complete solid; the placement
  // line is optional. Length 0 is included, so an empty text must be refused as well.
  for (std::size_t length = 0; length < kCone.find("\nplace"); ++length) {
    EXPECT_THAT(ReadingError(kCone.substr(0, length)), testing::StartsWith("line ")) << length;
  }
}

}  // namespace
