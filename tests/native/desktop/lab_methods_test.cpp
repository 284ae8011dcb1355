/*
 * Runs the simulated lab through the desk's Simulate and Custom methods, which return a station
 * recording, a server recording and the scenario name. Custom also takes a settings record, whose
 * values are checked before a run. Both methods share one slot per desk, and a call made while it
 * is taken is refused at once instead of waiting.
 */
#include "desktop/lab_methods.h"

#include <gtest/gtest.h>

#include <future>

#include "answer.h"
#include "desktop/desk.h"

namespace ohmbrook::desktop {
namespace {

using base::Json;
using base::parseJson;

TEST(LabMethods, SimulateGivesBothRecordingsAndTheScenario) {
  auto desk = newDesk({});
  Answer reply = seen(desk->call(base::Context::background(), "Desk.Simulate", parseJson(R"(["201-blocked"])")));
  ASSERT_EQ(reply.error, "");
  std::vector<std::string> members;
  // Sorted keys would come out as scenario, server, station, so this also pins that the object
  // keeps its members in the order they were added.
  for (auto it = reply.result.begin(); it != reply.result.end(); ++it) members.push_back(it.key());
  EXPECT_EQ(members, (std::vector<std::string>{"station", "server", "scenario"}));
  EXPECT_EQ(reply.result["scenario"], "blocked");
  const std::string station = reply.result["station"].get<std::string>();
  EXPECT_EQ(std::count(station.begin(), station.end(), '\n'), 10);
}

TEST(LabMethods, CustomReadsTheSettingsRecord) {
  auto desk = newDesk({});
  auto call = [&](const char* args) {
    return seen(desk->call(base::Context::background(), "Desk.Custom", parseJson(args)));
  };
  Answer tuned = call(R"(["fault", {"peakW": 22000, "interval": 60, "sample": 1, "delayMS": 100}])");
  ASSERT_EQ(tuned.error, "");
  EXPECT_EQ(tuned.result["scenario"], "fault");
  EXPECT_EQ(call(R"(["fault", {"peakW": 22000, "interval": 60, "sample": 0, "delayMS": 100}])").error, "invalid lab settings");
  // Simulate accepts this name, but Custom refuses it with the settings error; a name that neither
  // knows gets its own message.
  EXPECT_EQ(call(R"(["201-blocked", {"peakW": 11000, "interval": 60, "sample": 1, "delayMS": 100}])").error,
            "invalid lab settings");
  EXPECT_EQ(call(R"(["nope", {"peakW": 11000, "interval": 60, "sample": 1, "delayMS": 100}])").error,
            "unknown lab scenario");
  EXPECT_NE(call(R"(["fault", {"peakW": "high"}])").error, "");
}

TEST(LabMethods, TwoSimulateCallsAtOnceRunOneAndRefuseTheOther) {
  auto desk = newDesk({});
  const base::Context ctx = base::Context::background();
  std::promise<void> go;
  // Both threads wait on one shared future, so their calls start as close together as possible.
  std::shared_future<void> start = go.get_future().share();
  auto simulate = [&] {
    start.wait();
    return seen(desk->call(ctx, "Desk.Simulate", parseJson(R"(["late"])")));
  };
  auto a = std::async(std::launch::async, simulate);
  auto b = std::async(std::launch::async, simulate);
  go.set_value();
  // The refused call comes back while the other still holds back its late reply.
  while (a.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready &&
         b.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready) {
  }
  // A wait of zero seconds only asks for the state. The loop ended because one call was ready, and
  // that one is taken to be the refused call.
  auto& refused = a.wait_for(std::chrono::seconds(0)) == std::future_status::ready ? a : b;
  auto& running = &refused == &a ? b : a;
  // Were the second call queued instead of refused, it would come back only after the first had
  // finished, and this wait would not time out.
  EXPECT_EQ(running.wait_for(std::chrono::seconds(0)), std::future_status::timeout);
  EXPECT_EQ(refused.get().error, "lab busy");
  // Custom shares the slot.
  EXPECT_EQ(seen(desk->call(ctx, "Desk.Custom",
                           parseJson(R"(["fault", {"peakW": 11000, "interval": 60, "sample": 1, "delayMS": 100}])")))
                .error,
            "lab busy");
  // get() blocks until the run ends, so the Custom call has to come before it, while the slot is
  // still held.
  Answer ran = running.get();
  EXPECT_EQ(ran.error, "");
  EXPECT_EQ(ran.result["scenario"], "late");
  // The slot came back after the run.
  EXPECT_EQ(seen(desk->call(ctx, "Desk.Simulate", parseJson(R"(["nope"])"))).error, "unknown lab scenario");
}

}  // namespace
}  // namespace ohmbrook::desktop
