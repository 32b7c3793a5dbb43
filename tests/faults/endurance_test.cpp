// Many rounds of compute, retrieve and clean on one body: memory stays flat, every round gives the same bytes, and
// the library neither prints nor writes a file.

#include <gtest/gtest.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "PublicInterfaces/tavik_api.h"
#include "host/topology/editing.h"
#include "system/memory/diagnostics/statistics.h"
#include "system/platform/sanitizer.h"
#include "tests/support/gallery.h"
#include "tests/support/saved_text.h"

namespace {

/// TAVIK_ENDURANCE_ROUNDS asks for more.
int Rounds() {
  const char* asked = std::getenv("TAVIK_ENDURANCE_ROUNDS");
  if (asked != nullptr) return std::atoi(asked);
  return kAddressSanitizer ? 100 : 1000;
}

constexpr int kToken = 7;
constexpr NOXposition kEye{210, -130, 170};
constexpr NOXposition kTarget{3, 2, 1};

/// Every byte of what the results say, in their order.
std::string BytesOf(const ENTITY_LIST& results, const TAVIK_CAMERA* camera) {
  std::string bytes;
  const auto append = [&bytes](const auto& value) {
    bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
  };
  for (const ENTITY* result : results) {
    const auto& edge = static_cast<const TAVIK_EDGE&>(*result);
    bytes.append(reinterpret_cast<const char*>(edge.GetTabPoint()), 3 * sizeof(float) * edge.GetNPoints());
    const TAVIK_SEGMENT& segment = *edge.GetSegment();
    append(segment.start_pt());
    append(segment.end_pt());
    append(segment.state());
    append(segment.visibility());
    append(edge.GetSense());
  }
  append(camera != nullptr);
  return bytes;
}

void Delete(const ENTITY_LIST& entities) {
  ASSERT_TRUE(InApiFrame([&] {
                for (ENTITY* entity : entities) delete_entity(entity);
              }).ok());
}

/// What is left in use: heap bytes, engine blocks and entities.
struct Footprint {
  std::size_t heapBytes = mallinfo2().uordblks;
  std::uint64_t engineBlocks = NOXMABVYXGetAllocationCounters().liveBlocks;
  std::size_t entities = LiveEntities();
};

/// One round: the bytes of the computed results, and of those retrieved.
std::string Round(const ENTITY_LIST& bodies) {
  tavik_options options;
  ENTITY_LIST computed;
  EXPECT_TRUE(api_tavik_compute(bodies, kToken, kEye, kTarget, 1, computed, &options).ok());
  ENTITY_LIST retrieved;
  TAVIK_CAMERA* camera = nullptr;
  EXPECT_TRUE(api_tavik_retrieve(bodies, kToken, retrieved, camera).ok());
  EXPECT_NE(camera, nullptr);
  std::string bytes = BytesOf(computed, nullptr) + BytesOf(retrieved, camera);
  EXPECT_TRUE(api_tavik_clean(bodies, kToken).ok());
  Delete(computed);
  Delete(retrieved);
  if (camera != nullptr) {
    EXPECT_TRUE(InApiFrame([&] { camera->lose(); }).ok());
  }
  return bytes;
}

/// Runs the test in an empty folder of its own, which TMPDIR names too.
class QuietFolder {
 public:
  QuietFolder() {
    std::filesystem::create_directories(folder_);
    std::filesystem::current_path(folder_);
    setenv("TMPDIR", folder_.c_str(), 1);
  }
  ~QuietFolder() {
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(folder_);
  }
  bool empty() const { return std::filesystem::is_empty(folder_); }

 private:
  std::filesystem::path previous_ = std::filesystem::current_path();
  std::filesystem::path folder_ =
      std::filesystem::temp_directory_path() / ("tavik_endurance_" + std::to_string(getpid()));
};

TEST(Endurance, RoundsHoldMemoryFlatAndGiveTheSameBytes) {
  const Model model = LoadModel("drilled_shaft");
  const ENTITY_LIST bodies = model.body_list();
  const Model fresh = LoadModel("drilled_shaft");
  const int rounds = Rounds();

  const QuietFolder folder;
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  // The first rounds fill the caches that the library keeps for good.
  const std::string first = Round(bodies);
  for (int round = 1; round < 10; ++round) Round(bodies);
  const Footprint settled;
  int differing = 0;
  for (int round = 10; round < rounds; ++round) differing += Round(bodies) != first ? 1 : 0;
  const Footprint last;
  const std::string ofFreshBodies = Round(fresh.body_list());
  const std::string printed = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();

  EXPECT_FALSE(first.empty());
  EXPECT_EQ(differing, 0);
  EXPECT_EQ(ofFreshBodies, first);
  EXPECT_EQ(last.entities, settled.entities);
  EXPECT_EQ(last.engineBlocks, settled.engineBlocks);
  // Freed blocks may stay with the run-time library in a few caches of their own; a leak grows with the rounds.
  EXPECT_LE(last.heapBytes, settled.heapBytes + 64 * 1024) << "over " << rounds << " rounds";
  RecordProperty("heapGrowth",
                 std::to_string(static_cast<long>(last.heapBytes) - static_cast<long>(settled.heapBytes)));
  RecordProperty("heapInUse", std::to_string(last.heapBytes));
  EXPECT_EQ(printed, "");
  EXPECT_TRUE(folder.empty());
  Delete(bodies);
  Delete(fresh.body_list());
}

}  // namespace
