/*
 * Checks when transactions run their actions and how the stack of open ones behaves. Actions
 * append a number to a shared list, which SetUp empties, so the list shows what ran and in which
 * order. Transactions are made by Create and closed by Close or delete; TearDown requires that
 * none is left open, since the stack outlives a single test.
 */
#include "system/core/transaction.h"

#include <gmock/gmock.h>

#include <mutex>
#include <thread>
#include <vector>

#include "tests/system/fake_services.h"
#include "tests/system/memory/test_pool.h"
#include "tests/system/raises.h"

namespace {

std::vector<int> ran;

// An action takes no argument, so the number it records is a template argument.
template <int kName>
void Note() {
  ran.push_back(kName);
}

using Transaction = NOXMABVYXTransaction;

class Transactions : public testing::Test {
 protected:
  void SetUp() override { ran.clear(); }
  void TearDown() override { EXPECT_EQ(Transaction::OpenCount(), 0U); }
};

TEST_F(Transactions, NestedOnesOfAKindDeferTheirActionsToTheOutermost) {
  constexpr int o1 = 1, o2 = 2, i1 = 11, i2 = 12, i3 = 13;
  Transaction* outer = Transaction::Create(32, false);
  outer->AddAction(Note<o1>);
  outer->AddAction(Note<o2>);
  Transaction* inner = Transaction::Create(32, false);
  for (auto action : {Note<i1>, Note<i2>, Note<i3>}) inner->AddAction(action);
  delete inner;
  EXPECT_TRUE(ran.empty());
  EXPECT_EQ(outer->ActionCount(), 5U) << "moved over, last added first";
  delete outer;
  // After the move the outer list is o1 o2 i3 i2 i1, and it runs from its end.
  EXPECT_EQ(ran, (std::vector<int>{i1, i2, i3, o2, o1}));
}

TEST_F(Transactions, OfAnotherKindRunAtTheirClose) {
  Transaction* outer = Transaction::Create(1, false);
  Transaction* inner = Transaction::Create(32, false);
  inner->AddAction(Note<1>);
  inner->AddAction(Note<1>);
  inner->AddAction(Note<2>);
  inner->Close();
  inner->Close();
  EXPECT_EQ(ran, (std::vector<int>{2, 1})) << "an action once, and a transaction once";
  delete inner;
  EXPECT_EQ(ran.size(), 2U);

  Transaction* closedEarly = Transaction::Create(512, false);
  delete closedEarly;
  EXPECT_EQ(Transaction::FindOpen(512, false), nullptr) << "the mask still holds 512, the stack does not";
  EXPECT_EQ(Transaction::FindOpen(1, true), outer);
  delete outer;
}

TEST_F(Transactions, FindTheNewestOrOldestOpenOne) {
  Transaction* bottom = Transaction::Create(1024, false);
  Transaction* middle = Transaction::Create(2048, false);
  Transaction* top = Transaction::Create(1024, false);
  EXPECT_EQ(Transaction::FindOpen(1024, false), top);
  EXPECT_EQ(Transaction::FindOpen(1024, true), bottom);
  EXPECT_EQ(Transaction::FindOpen(4096, false), nullptr);
  EXPECT_LT(bottom->Serial(), top->Serial());
  delete middle;
  delete top;
  delete bottom;
}

TEST_F(Transactions, TheStackGrowsAndComesBackToItsFixedArray) {
  std::vector<Transaction*> open;
  open.reserve(9);
  for (int index = 0; index < 9; ++index) open.push_back(Transaction::Create(8192, false));
  // Eight fit in the fixed array; the ninth doubles the capacity.
  EXPECT_EQ(Transaction::StackCapacity(), 16U);
  open[3]->AddAction(Note<3>);
  // They close oldest first, against the stack order, and the one action still runs exactly once.
  for (auto* transaction : open) delete transaction;
  EXPECT_EQ(Transaction::StackCapacity(), 8U);
  EXPECT_EQ(ran, std::vector<int>{3}) << "its kind was still open below it";
}

TEST_F(Transactions, UnknownKindsAndExclusiveOnesOverAnOpenOneRaise) {
  // The kinds accepted in these tests are single bits; 3 has two and is refused.
  EXPECT_INTERNAL_ERROR(Transaction::Create(3, false));
  Transaction* open = Transaction::Create(4096, true);
  EXPECT_INTERNAL_ERROR(Transaction::Create(4096, true));
  EXPECT_EQ(Transaction::OpenCount(), 1U) << "nothing was made";
  // A request that is not exclusive may open over an exclusive transaction of its kind.
  Transaction* shared = Transaction::Create(4096, false);
  delete shared;
  delete open;
}

TEST_F(Transactions, RunTheirActionsUnderTheServicesGlobalLock) {
  TemporarySettings settings;
  settings->Set(MemoryFlag::kMultithread);
  settings->Set(MemoryFlag::kParallelRun);
  const FakeSettings switches;
  FakeInstrumentation service;
  ASSERT_NE(NOXMABVYXGetGlobalLock(), nullptr);
  // The actions capture nothing, so the lock and the result must be static.
  static auto* lock = static_cast<std::recursive_mutex*>(NOXMABVYXGetGlobalLock());
  static bool heldByCloser = false;
  Transaction* transaction = Transaction::Create(1, false);
  transaction->AddAction([] {
    // The lock is recursive and would let its holder in again, so only another thread can tell
    // that it is held.
    std::thread([] {
      heldByCloser = !lock->try_lock();
      if (!heldByCloser) lock->unlock();
    }).join();
  });
  delete transaction;
  EXPECT_TRUE(heldByCloser);
  EXPECT_TRUE(lock->try_lock()) << "and released it";
  lock->unlock();
}

}  // namespace
