/*
 * Exercises the pointer list, nested options, message tables, use counts and the starting and
 * stopping of components, each in a test of its own. Options and components keep state outside the
 * test, so those tests undo what they set before they end.
 */
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "host/services/components.h"
#include "host/services/lists.h"
#include "host/services/messages.h"
#include "host/services/options.h"
#include "host/services/use_counted.h"

namespace {

TEST(PointerList, AgreesWithAMapWhileItGrows) {
  std::vector<char> pool(3000);
  std::mt19937 random(1);
  VOID_LIST list;
  std::map<void*, int> indices;
  for (int step = 0; step < 5000; ++step) {
    // The 5000 draws from 3000 addresses bring many repeats. Step 40 adds null, which the list
    // must treat as an entry like any other.
    void* const item = step == 40 ? nullptr : &pool[random() % pool.size()];
    ASSERT_EQ(list.lookup(item), indices.contains(item) ? indices[item] : -1);
    // For a repeat, emplace leaves the entry alone and gives the old index. A new item gets the
    // size before it was added, so the third distinct one gets 2.
    const int expected = indices.emplace(item, static_cast<int>(indices.size())).first->second;
    ASSERT_EQ(list.add(item), expected);
    ASSERT_EQ(list[expected], item);
  }
  EXPECT_EQ(list.count(), std::ssize(indices));
  EXPECT_EQ(list[list.count()], nullptr);
  list.clear();
  // Null was added above, so -1 shows that clear() forgets it as well.
  EXPECT_EQ(list.lookup(nullptr), -1);
}

TEST(Options, PushesNestAndAnOptionGoesWithItsHeader) {
  {
    option_header option("test_option", 3);
    {
      // The values now stack up as 3, 0 and then 5. The pop uncovers the 0, and the end of the
      // scope uncovers the 3.
      const PushedOption off("test_option", 0);
      option.push(5);
      EXPECT_EQ(option.value(), 5);
      option.pop();
      EXPECT_FALSE(option_on("test_option"));
    }
    // There is nothing left to take off, so the value the header began with must remain.
    option.pop();
    EXPECT_EQ(find_option("test_option")->value(), 3);
  }
  EXPECT_EQ(find_option("test_option"), nullptr);
}

TEST(Messages, EachModuleHasNumbersOfItsOwn) {
  // The empty entry ends the table. Codes 0 and 1 have texts, and code 2 is already unknown.
  constexpr message_list kTable[] = {{"FIRST", "The first"}, {"SECOND", "The second"}, {}};
  const message_module module("test", kTable);
  EXPECT_NE(module.message_code(0), 0);
  EXPECT_STREQ(find_err_mess(module.message_code(1)), "The second");
  EXPECT_STREQ(find_err_ident(module.message_code(2)), "UNKNOWN");
  EXPECT_STREQ(find_err_ident(noxtolm_api_errmod.message_code(13)), "EMPTY_LIST");
}

TEST(UseCounts, TheLastHolderDeletes) {
  struct Counted : NOXUseCounted {
    // The increment yields the caller's counter itself, so one initialiser both counts the object
    // and binds the reference.
    explicit Counted(int& alive) : alive(++alive) {}
    ~Counted() override { --alive; }
    int& alive;
  };
  using Holder = DerivedFromNOXUseCounted_sptr<Counted>;
  int alive = 0;
  Holder first(new Counted(alive));
  Holder second = first;
  // The old object lives on through second, which makes two. It goes when second is assigned as
  // well.
  first = Holder(new Counted(alive));
  EXPECT_EQ(alive, 2);
  second = first;
  EXPECT_EQ(alive, 1);
  EXPECT_EQ(first->use_count(), 2);
}

TEST(Components, OnlyTheFirstStartAndTheLastStopAreAnnounced) {
  // Static, so that the lambda can reach it without a capture; cleared in case the test runs more
  // than once in a process.
  static std::vector<int> events;
  events.clear();
  const instance_callback callback([](int event) { events.push_back(event); });
  // A single & runs both calls in any case, where && would skip the second after a 0.
  EXPECT_EQ(initialize_booleans() & initialize_kernel(), 1);
  EXPECT_EQ(terminate_intersectors(), 0);
  // The kernel's own start is undone, but booleans still runs, so the stop is not announced yet.
  EXPECT_EQ(terminate_kernel(), 1);
  EXPECT_EQ(events, std::vector{instance_callback::kStarted});
  EXPECT_EQ(terminate_booleans(), 1);
  EXPECT_EQ(terminate_kernel(), 0);
  EXPECT_EQ(events, (std::vector{instance_callback::kStarted, instance_callback::kStopped}));
}

}  // namespace
