/*
 * Checks that resolveHost returns at its deadline or on cancellation even while a lookup hangs,
 * and that it passes on answers and skips the lookup for numeric hosts. HeldLookup stands in for
 * the resolver and blocks until release().
 */
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

#include "net/resolve.h"

namespace ohmbrook::net {
namespace {

using namespace std::chrono_literals;

// A lookup that answers only when the test lets it.
struct HeldLookup {
  // Shared by each lookup made from this object: an abandoned one may still be waiting when the
  // test returns, and it must not touch destroyed state.
  std::shared_ptr<std::mutex> mu = std::make_shared<std::mutex>();
  std::shared_ptr<std::condition_variable> released = std::make_shared<std::condition_variable>();
  std::shared_ptr<bool> open = std::make_shared<bool>(false);

  Lookup lookup() const {
    return [mu = mu, released = released, open = open](const std::string&) -> Addresses {
      std::unique_lock lock(*mu);
      // Testing the flag lets a lookup that starts after release() return at once.
      released->wait(lock, [&] { return *open; });
      return std::vector<std::string>{"192.0.2.1"};
    };
  }
  void release() const {
    std::lock_guard lock(*mu);
    *open = true;
    released->notify_all();
  }
};

TEST(ResolveHost, AHangingLookupEndsAtTheDeadlineOrTheCancel) {
  HeldLookup held;
  auto answer = resolveHost(base::Context::background(), Clock::now() + 50ms, "central.example", held.lookup());
  ASSERT_FALSE(answer);
  EXPECT_EQ(answer.error().kind, ErrorKind::timeout);

  auto context = base::Context::background().withCancel();
  std::thread canceller([&] {
    std::this_thread::sleep_for(20ms);
    context.cancel();
  });
  // The deadline is an hour away, so just the cancel after 20 ms can end this call.
  answer = resolveHost(context, Clock::now() + 1h, "central.example", held.lookup());
  canceller.join();
  ASSERT_FALSE(answer);
  EXPECT_EQ(answer.error().kind, ErrorKind::cancelled);
  held.release();  // the abandoned lookups finish on their own
}

TEST(ResolveHost, AnswersAndNumericHosts) {
  HeldLookup held;
  held.release();
  auto answer = resolveHost(base::Context::background(), Clock::now() + 5s, "central.example", held.lookup());
  ASSERT_TRUE(answer);
  EXPECT_EQ(*answer, std::vector<std::string>{"192.0.2.1"});
  // Fails the test if called: an IPv4 or IPv6 literal has to come back unchanged without a lookup.
  Lookup never = [](const std::string&) -> Addresses { 
    ADD_FAILURE() << "looked up";
    return std::vector<std::string>{};
  };
  EXPECT_EQ(*resolveHost(base::Context::background(), Clock::now() + 5s, "10.1.2.3", never),
            std::vector<std::string>{"10.1.2.3"});
  EXPECT_EQ(*resolveHost(base::Context::background(), Clock::now() + 5s, "::1", never), std::vector<std::string>{"::1"});
}

}  // namespace
}  // namespace ohmbrook::net
