#include "base/context.h"
#include "base/worker_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace ohmbrook::base {
namespace {

using namespace std::chrono_literals;

TEST(Context, CancelReachesChildrenAndCallbacksOnce) {
  Context root = Context::background();
  Context child = root.withCancel();
  std::atomic<int> calls{0};
  child.onDone([&] { ++calls; });
  EXPECT_FALSE(child.done());
  root.cancel();
  EXPECT_TRUE(child.done());
  EXPECT_EQ(child.error(), "context canceled");
  root.cancel();
  EXPECT_EQ(calls, 1);
  child.onDone([&] { ++calls; });  // already ended: runs at once
  EXPECT_EQ(calls, 2);
}

TEST(Context, DeadlineEndsTheContextAndItsChildren) {
  Context ctx = Context::background().withTimeout(30ms);
  Context child = ctx.withCancel();
  EXPECT_TRUE(child.deadline().has_value());
  EXPECT_TRUE(child.sleepFor(5s));
  EXPECT_EQ(ctx.error(), "context deadline exceeded");
  EXPECT_EQ(child.error(), "context deadline exceeded");
  // Cancelling a child leaves its parent alone.
  Context parent = Context::background();
  parent.withCancel().cancel();
  EXPECT_FALSE(parent.done());
  EXPECT_FALSE(parent.sleepFor(1ms));
}

// An owner removes its callback and then goes away: the removal must wait for a run of it that
// another thread has already begun, or the callback reaches freed memory.
TEST(Context, RemovingACallbackWaitsForItsRunInProgress) {
  Context ctx = Context::background().withCancel();
  std::atomic<bool> entered{false}, finished{false};
  std::size_t id = ctx.onDone([&] {
    entered = true;
    std::this_thread::sleep_for(100ms);
    finished = true;
  });
  std::thread canceller([&] { ctx.cancel(); });
  while (!entered) std::this_thread::yield();
  ctx.removeOnDone(id);
  EXPECT_TRUE(finished);
  canceller.join();

  // A callback may remove itself without waiting on itself.
  Context other = Context::background().withCancel();
  std::size_t self = 0;
  self = other.onDone([&] { other.removeOnDone(self); });
  other.cancel();
  EXPECT_TRUE(other.done());
}

TEST(WorkerPool, RunsJobsConcurrently) {
  std::atomic<int> inside{0}, peak{0}, finished{0};
  {
    WorkerPool pool(4);
    for (int i = 0; i < 4; ++i)
      pool.post([&] {
        int now = ++inside;
        int old = peak.load();
        while (now > old && !peak.compare_exchange_weak(old, now)) {}
        std::this_thread::sleep_for(50ms);
        --inside;
        ++finished;
      });
  }
  EXPECT_EQ(finished, 4);
  EXPECT_GT(peak, 1);
}

}  // namespace
}  // namespace ohmbrook::base
