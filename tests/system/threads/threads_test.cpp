/*
 * Exercises the thread primitives with real threads: the mutex handle, the recursive mutex, the
 * wait point, thread objects and the registry that lists them. Helper threads show what a lock
 * looks like to someone who does not hold it, and atomics carry what a thread function saw back to
 * the test. The thread tests follow one path: set the function, start, wait for a known point,
 * then end or join. Objects passed as arguments live on the test's stack, so the thread must be
 * joined before they go.
 */
#include "system/threads/threads.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <thread>
#include <vector>

#include "system/platform/sanitizer.h"
#include "system/threads/mutex_handle.h"
#include "system/threads/recursive_mutex.h"
#include "system/threads/thread_registry.h"
#include "system/threads/wait_point.h"
#include "tests/system/raises.h"

namespace {

/// Whether another thread than the caller finds the lock free.
bool FreeForOthers(NOXMABVYXMutexHandle& handle) {
  // The attempt needs a thread of its own, because the lock is recursive and its holder would
  // succeed. Joining before the result is read lets a plain bool suffice. A lock that was acquired
  // is released again, so the probe leaves the handle as it found it.
  bool acquired = false;
  std::thread([&] {
    acquired = handle.TryLock() == 0;
    if (acquired) handle.Unlock();
  }).join();
  return acquired;
}

TEST(MutexHandle, IsRecursiveIgnoresStrangersAndPassesOnWhenItsHolderEnds) {
  NOXMABVYXMutexHandle handle;
  EXPECT_EQ(handle.TryLock(), 1) << "an empty handle cannot be acquired";
  // On an empty handle, Lock and Unlock must return without effect rather than block.
  handle.Lock();
  handle.Unlock();
  handle.Create(false);
  handle.Lock();
  EXPECT_EQ(handle.TryLock(), 0) << "its holder acquires it again";
  handle.Unlock();
  EXPECT_FALSE(FreeForOthers(handle)) << "one release of two leaves it held";
  std::thread([&] { handle.Unlock(); }).join();
  EXPECT_FALSE(FreeForOthers(handle)) << "a thread that does not hold it cannot release it";
  handle.Unlock();
  EXPECT_TRUE(FreeForOthers(handle));

  // The thread ends while it still holds the lock. The next taker must get it with a fresh count,
  // so that the single Unlock below is enough to free it.
  std::thread([&] { handle.Lock(); }).join();
  EXPECT_EQ(handle.TryLock(), 0) << "the lock of a thread that ended is acquired";
  handle.Unlock();
  EXPECT_TRUE(FreeForOthers(handle));
  handle.Destroy();
  EXPECT_TRUE(handle.IsEmpty());
}

TEST(MutexHandle, AnOwnedOneIsHeldByItsCreator) {
  NOXMABVYXMutexHandle handle;
  // Creating it owned counts as one acquisition by this thread, which one Unlock gives back.
  handle.Create(true);
  EXPECT_FALSE(FreeForOthers(handle));
  handle.Unlock();
  EXPECT_TRUE(FreeForOthers(handle));
  handle.Destroy();
}

TEST(RecursiveMutex, CountsItsHolderAndRefusesToEndOrBeReleasedWrongly) {
  NOXMABVYXMutex mutex;
  for (int times = 0; times < 3; ++times) mutex.Lock();
  std::atomic<bool> taken = false;
  std::thread other([&] {
    mutex.Lock();
    taken = true;
    mutex.Unlock();
  });
  // Two of three acquisitions are released. The count of 1 still keeps the other thread out, so
  // taken must be false until the third release.
  mutex.Unlock();
  mutex.Unlock();
  EXPECT_EQ(mutex.Count(), 1U);
  EXPECT_FALSE(taken);
  mutex.Unlock();
  other.join();
  EXPECT_TRUE(taken);
  EXPECT_INTERNAL_ERROR(mutex.Unlock());

  // Allocated with new so that its destruction can be the statement under test: destroying a mutex
  // that is held is an internal error.
  auto* held = new NOXMABVYXMutex;
  held->Lock();
  EXPECT_INTERNAL_ERROR(delete held);
}

TEST(WaitPoint, SetStaysSignalledAndAPulseWakesExactlyTheWaiters) {
  NOXMABVYXWaitPoint empty;
  EXPECT_EQ(empty.Wait(0), -1);

  NOXMABVYXWaitPoint set;
  set.Create(false, false);
  EXPECT_EQ(set.Wait(0), 0) << "created signalled";
  // The second successful wait shows that the first did not use up the signal; it lasts until
  // Reset.
  EXPECT_EQ(set.Wait(NOXMABVYXWaitPoint::kForever), 0);
  set.Reset();
  EXPECT_EQ(set.Wait(0), -1);
  EXPECT_EQ(set.Wait(20), -1);
  set.Broadcast();
  EXPECT_EQ(set.Wait(0), 0);
  set.Destroy();

  NOXMABVYXWaitPoint pulse;
  pulse.Create(true, true);
  pulse.Broadcast();
  EXPECT_EQ(pulse.Wait(20), -1) << "a pulse with no waiter is lost";
  constexpr int kWaiters = 4;
  std::atomic<int> woken = 0;
  std::vector<std::thread> waiters;
  waiters.reserve(kWaiters);
  for (int index = 0; index < kWaiters; ++index) {
    // Counts the waits that return 0, so one that ended in any other way would leave woken below
    // 4.
    waiters.emplace_back([&] { woken += pulse.Wait(NOXMABVYXWaitPoint::kForever) == 0 ? 1 : 0; });
  }
  while (pulse.Waiters() < kWaiters) std::this_thread::yield();
  // Sent only after all four threads are counted as waiting. A pulse is not kept, so a thread that
  // came later would wait forever and its join would never return.
  pulse.Broadcast();
  for (std::thread& waiter : waiters) waiter.join();
  EXPECT_EQ(woken, kWaiters);
  EXPECT_EQ(pulse.Wait(0), -1) << "a pulse leaves it reset";
  pulse.Destroy();
}

/// What a thread function saw of its own thread.
struct Sighting {
  // A plain pointer is enough here, since the test sets it before the thread starts; the fields
  // below are written by the thread itself.
  NOXMABThreads* thread = nullptr;
  std::atomic<int> runs = 0;
  std::atomic<bool> foundItself = false;
  std::atomic<std::uint32_t> id = 0;
};

std::uint32_t Sight(void* argument) {
  auto& sighting = *static_cast<Sighting*>(argument);
  // Compares the registry's answer for the running thread with the object that the test started.
  sighting.foundItself = NOXMABVYXThreadRegistry::Current() == sighting.thread;
  sighting.id = NOXMABVYXThreadRegistry::CurrentThreadId();
  ++sighting.runs;
  return 0;
}

TEST(Threads, StartsOnceRunsRegisteredAndStartsAgainAfterItsEnd) {
  Sighting sighting;
  NOXMABThreads thread("sighted", &sighting, false, 0, false);
  sighting.thread = &thread;
  EXPECT_EQ(thread.GetThreadId(), 0U);
  EXPECT_EQ(thread.SetFunction(Sight), 0);
  for (int round = 1; round <= 3; ++round) {
    SCOPED_TRACE(round);
    ASSERT_EQ(thread.Start(), 0);
    // Read while the thread may still be running, then compared after the join with the id that
    // the thread saw for itself.
    const std::uint32_t id = thread.GetThreadId();
    EXPECT_NE(id, 0U);
    thread.Join();
    // A second Join on a thread that has already ended must simply return.
    thread.Join();
    EXPECT_EQ(sighting.runs, round);
    EXPECT_TRUE(sighting.foundItself) << "the registry knew the thread before it ran";
    EXPECT_EQ(sighting.id, id);
    EXPECT_EQ(thread.GetState() & static_cast<std::uint32_t>(ThreadState::kStarting), 0U);
    // The ended bit is set here, and yet Start must return 0 again in the next round.
    EXPECT_NE(thread.GetState() & static_cast<std::uint32_t>(ThreadState::kEnded), 0U);
  }
}

TEST(Threads, AnswerTwiceStartedWithoutChange) {
  std::atomic<bool> release = false;
  NOXMABThreads thread(nullptr, &release, false, 0, false);
  // Spins until release is set, so that the second Start is sure to meet a thread that is still
  // alive.
  thread.SetFunction([](void* argument) -> std::uint32_t {
    while (!*static_cast<std::atomic<bool>*>(argument)) std::this_thread::yield();
    return 0;
  });
  ASSERT_EQ(thread.Start(), 0);
  // Waits until the thread is running before its state is sampled. Otherwise the state could
  // change by itself between the two readings and the comparison would prove nothing.
  EXPECT_EQ(thread.WaitUntilRunning(NOXMABVYXWaitPoint::kForever), 0);
  const std::uint32_t state = thread.GetState();
  EXPECT_EQ(thread.Start(), 1);
  EXPECT_EQ(thread.GetState(), state);
  // Has to come before Join, since the thread function does not return until it sees this.
  release = true;
  thread.Join();
  EXPECT_EQ(thread.GetState() & static_cast<std::uint32_t>(ThreadState::kStarting), 0U) << "no starting bit is left";
}

/// Ends its own thread from inside a scope: the scope must unwind.
struct SelfEnding {
  NOXMABThreads* thread = nullptr;
  std::atomic<bool> unwound = false;
  std::atomic<bool> passedEnd = false;
};

std::uint32_t EndFromInside(void* argument) {
  auto& ending = *static_cast<SelfEnding*>(argument);
  // The destructor of this local is the evidence: it sets unwound only if the stack is unwound
  // when the thread ends.
  struct Guard {
    std::atomic<bool>& unwound;
    ~Guard() { unwound = true; }
  } guard{ending.unwound};
  ending.thread->End(7);
  // Must not be reached, as End does not return when a thread calls it on itself.
  ending.passedEnd = true;
  return 0;
}

TEST(Threads, EndFromInsideUnwindsTheThread) {
  SelfEnding ending;
  NOXMABThreads thread("ending", &ending, false, 0, false);
  ending.thread = &thread;
  thread.SetFunction(EndFromInside);
  ASSERT_EQ(thread.Start(), 0);
  thread.Join();
  EXPECT_TRUE(ending.unwound);
  EXPECT_FALSE(ending.passedEnd);
  EXPECT_EQ(thread.IsRunning(), 0U);
}

std::uint32_t SleepForever(void* argument) {
  auto& asleep = *static_cast<std::atomic<bool>*>(argument);
  asleep = true;
  // The loop has no exit of its own. The thread goes away because usleep is a point where a
  // pending cancellation takes effect.
  for (;;) usleep(1000);
}

TEST(Threads, EndFromOutsideCancelsAtTheNextWait) {
  // AddressSanitizer keeps the shadow of a cancelled thread's unwound stack, and trips over it as the thread goes.
  if (kAddressSanitizer) GTEST_SKIP() << "the sanitizer cannot follow a cancelled thread";
  std::atomic<bool> asleep = false;
  NOXMABThreads thread("sleeper", &asleep, false, 0, false);
  thread.SetFunction(SleepForever);
  ASSERT_EQ(thread.Start(), 0);
  while (!asleep) std::this_thread::yield();
  // Called only after the thread has reported itself asleep, so the function is known to have been
  // entered when the cancellation arrives.
  thread.End(3);
  thread.Join();
  EXPECT_EQ(thread.IsRunning(), 0U);
  EXPECT_NE(thread.GetState() & static_cast<std::uint32_t>(ThreadState::kEnded), 0U);
}

/// A thread object with an id of the test's choosing.
class NamedThread : public NOXMABThreads {
 public:
  explicit NamedThread(std::uint32_t id) : NOXMABThreads(nullptr, nullptr, false, 0, false), id_(id) {
    // While the base constructor runs, a virtual call to GetThreadId reaches the base version. The
    // chosen id counts only from here on, so the thread has to be placed again under it.
    NOXMABVYXThreadRegistry::Reposition(this);
  }
  std::uint32_t GetThreadId() const override { return id_; }

 private:
  std::uint32_t id_;
};

TEST(ThreadRegistry, OrdersByIdNewestFirst) {
  // Far above the ids of the threads that the process has made.
  constexpr std::uint32_t kBase = 0x7FFF0000;
  NamedThread first(kBase + 5), second(kBase + 3), third(kBase + 5);
  std::vector<NOXMABThreads*> order;
  for (auto* node = NOXMABVYXThreadRegistry::First(); node != nullptr; node = NOXMABVYXThreadRegistry::Next(node)) {
    // Other threads may be registered too, so the walk keeps just the three made here.
    if (node->thread == &first || node->thread == &second || node->thread == &third) order.push_back(node->thread);
  }
  // Ids ascend, so 3 comes before both 5s. Of the two with equal ids, the one registered later
  // stands first, which is also the one that FindById returns.
  EXPECT_EQ(order, (std::vector<NOXMABThreads*>{&second, &third, &first}));
  EXPECT_EQ(NOXMABVYXThreadRegistry::FindById(kBase + 4), nullptr);
  EXPECT_EQ(NOXMABVYXThreadRegistry::FindById(kBase + 5), &third);
  EXPECT_NE(NOXMABVYXThreadRegistry::Find(&first), nullptr);
  // Registering null must be tolerated.
  NOXMABVYXThreadRegistry::Register(nullptr);
}

}  // namespace
