/*
 * Fills a result browser with mixed edges and checks that reading it back agrees with a plain list
 * and an index. Filling comes first, then a selection, then moves between its edges and, within an
 * edge, between its parts. The parts of the current edge are walked after every random move, so a
 * stale position would show.
 */
#include "hlr/framework/compute/result_browser.h"

#include <algorithm>
#include <deque>
#include <vector>

#include "tests/hlr/framework/fakes.h"
#include "tests/support/geometry_checks.h"

namespace {

NOXMABCrvParam At(double value) { return {value, &NOXMABCrvParamMonoArcReference}; }

/// Sixty edges of seven entities, mixed. An edge has as many parts as its identity says; part k runs from k to k + 1.
class FilledBrowser : public testing::Test {
 protected:
  FilledBrowser() {
    std::vector<int> entityOrder;
    for (int i = 0; i < 60; ++i) {
      FakeEdge& edge = edges_.emplace_back(static_cast<int>(random_() % 7) - 1);
      edge.identity = i % 4;
      browser_->AddResultEdge(&edge);
      // Odd edges hand their parts over backwards: for k = 0 the range goes from At(1) to At(0),
      // yet it must read back as 0 to 1.
      for (int k = 0; k < edge.identity; ++k)
        browser_->AddPart(PartVisibility{k}, At(k + i % 2), At(k + 1 - i % 2), -1);
      entityOrder.push_back(edge.GetEntityId());
      all_.push_back(&edge);
    }
    // The browser is expected to group edges by entity, with the entities in order of first
    // appearance. The stable sort keeps the order of adding within each entity.
    std::ranges::stable_sort(all_, {}, [&](auto* edge) { return std::ranges::find(entityOrder, edge->GetEntityId()); });
  }

  void ExpectPartsOf(const FakeEdge& edge) {
    ASSERT_EQ(browser_->GetCurrentEdge(), &edge);
    ASSERT_EQ(browser_->GetCountParts(), edge.identity);
    for (int k = 0; k < edge.identity; ++k) {
      NOXMABCrvParam start;
      NOXMABCrvParam end;
      browser_->GetStartParam(start);
      browser_->GetEndParam(end);
      EXPECT_TRUE(start == At(k) && end == At(k + 1));
      EXPECT_EQ(browser_->GetVisibility(), PartVisibility{k});
      EXPECT_EQ(browser_->IsReflect(), -1);
      EXPECT_EQ(browser_->GoToNextPart(), k + 1 < edge.identity);
    }
    EXPECT_FALSE(browser_->GoToNextPart());
    EXPECT_EQ(browser_->GetVisibility(), PartVisibility::kHidden);
    // Goes back to the first part. A failed GoToNextEdge() stays on the same edge, and the next
    // walk over it must start at part 0 again.
    browser_->SelectCurrentRecord();
  }

  std::mt19937 random_{4};
  // A deque keeps the addresses of its edges as it grows; the browser and all_ hold pointers to
  // them.
  std::deque<FakeEdge> edges_;
  std::vector<FakeEdge*> all_;
  BrowserReference browser_{new NOXMABHLRResultBrowserBase};
};

TEST_F(FilledBrowser, MovesLikeAnIndexIntoTheSelection) {
  std::vector<FakeEdge*> selected;
  int index = 0;
  for (int step = 0; step < 1000; ++step) {
    // The first step selects everything, because until then nothing is selected and there is no
    // edge to move from.
    const auto action = step == 0 ? 0 : random_() % 8;
    if (action < 2) {
      // Taken from an existing edge, so the selection is never empty and the remainder by its size
      // is defined.
      const int entityId = all_[random_() % all_.size()]->GetEntityId();
      selected = all_;
      if (action == 1) std::erase_if(selected, [&](auto* edge) { return edge->GetEntityId() != entityId; });
      action == 1 ? browser_->SelectEntity(entityId) : browser_->SelectAll();
      index = 0;
    } else if (action < 4) {
      browser_->GoToEdge(index = static_cast<int>(random_() % selected.size()));
    } else {
      const bool hasNext = index + 1 < std::ssize(selected);
      ASSERT_EQ(browser_->GoToNextEdge(), hasNext);
      if (hasNext) ++index;
    }
    ASSERT_EQ(browser_->GetCountEdges(), std::ssize(selected));
    ASSERT_NO_FATAL_FAILURE(ExpectPartsOf(*selected[index]));
  }
}

TEST_F(FilledBrowser, RefusesWhatIsNotThere) {
  EXPECT_EQ(browser_->GetCountEdges(), 0);
  EXPECT_FALSE(browser_->GoToNextEdge());
  EXPECT_RAISES_INTERNAL_ERROR(browser_->SelectEntity(99));
  browser_->SelectAll();
  EXPECT_RAISES_INTERNAL_ERROR(browser_->GoToEdge(60));
  EXPECT_RAISES_INTERNAL_ERROR(browser_->GoToEdge(-1));

  browser_->RemoveAllResults();
  // A null edge leaves no result behind, so the part that follows has nowhere to go and
  // SelectAll() raises as on an empty browser.
  browser_->AddResultEdge(nullptr);
  browser_->AddPart(PartVisibility::kVisible, At(0), At(1), 0);
  EXPECT_EQ(browser_->GetCurve(), nullptr);
  EXPECT_EQ(browser_->GetCountParts(), 0);
  EXPECT_RAISES_INTERNAL_ERROR(browser_->SelectAll());
}

}  // namespace
