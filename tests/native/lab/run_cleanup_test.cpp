// What a run leaves behind, and what it reports, on each way out.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "lab/lab.h"

namespace ohmbrook::lab {
namespace {

std::size_t entries(const char* directory) {
  std::size_t count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(directory)) ++count;
  return count;
}

struct Footprint {
  std::size_t threads = entries("/proc/self/task");
  std::size_t files = entries("/proc/self/fd");
  bool operator==(const Footprint&) const = default;
};

// A joined thread can linger in /proc for a moment: wait for the counts to settle.
Footprint settledAt(const Footprint& baseline) {
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  Footprint now;
  while (!(now == baseline) && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    now = Footprint{};
  }
  return now;
}

std::string errorOf(const base::Expected<Result, Error>& outcome) { return outcome ? "" : outcome.error().text; }

TEST(RunCleanup, NoThreadOrSocketOutlivesARun) {
  ASSERT_EQ(errorOf(run(base::Context::background(), "normal")), "");  // anything made once per process
  const Footprint baseline;

  struct Way {
    const char* what;
    std::function<base::Expected<Result, Error>()> run;
  };
  const Way ways[] = {
      {"success", [] { return run(base::Context::background(), "201-gap"); }},
      {"unknown scenario", [] { return run(base::Context::background(), "Normal"); }},
      {"invalid settings", [] { return custom(base::Context::background(), "normal", Settings{}); }},
      {"cancelled before it starts",
       [] {
         base::Context caller = base::Context::background().withCancel();
         caller.cancel();
         return run(caller, "normal");
       }},
      {"cancelled during the late reply",
       [] {
         base::Context caller = base::Context::background().withCancel();
         std::thread stop([caller] {
           std::this_thread::sleep_for(std::chrono::milliseconds(200));
           caller.cancel();
         });
         base::Expected<Result, Error> outcome = run(caller, "late");
         stop.join();
         return outcome;
       }},
      {"deadline during the late reply",
       [] { return run(base::Context::background().withTimeout(std::chrono::milliseconds(300)), "201-late"); }},
  };
  for (const auto& way : ways) {
    (void)way.run();  // only what it leaves behind counts here
    Footprint after = settledAt(baseline);
    EXPECT_EQ(after.threads, baseline.threads) << way.what;
    EXPECT_EQ(after.files, baseline.files) << way.what;
  }
}

TEST(RunCleanup, ADeadlineEndsTheRunWithTheContextsError) {
  // The caller's deadline comes before the run's own 15 s and before the late reply.
  for (const char* name : {"late", "201-late"}) {
    auto outcome = run(base::Context::background().withTimeout(std::chrono::seconds(2)), name);
    EXPECT_EQ(errorOf(outcome), "station: context deadline exceeded") << name;
  }
}

}  // namespace
}  // namespace ohmbrook::lab
