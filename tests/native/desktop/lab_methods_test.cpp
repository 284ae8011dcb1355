#include "desktop/lab_methods.h"

#include <gtest/gtest.h>

#include <future>

#include "desktop/desk.h"

namespace ohmbrook::desktop {
namespace {

using base::Json;
using base::parseJson;

TEST(LabMethods, SimulateGivesBothRecordingsAndTheScenario) {
  auto desk = newDesk({});
  Reply reply = desk->call(base::Context::background(), "Desk.Simulate", parseJson(R"(["201-blocked"])"));
  ASSERT_EQ(reply.error, "");
  std::vector<std::string> members;
  for (auto it = reply.result.begin(); it != reply.result.end(); ++it) members.push_back(it.key());
  EXPECT_EQ(members, (std::vector<std::string>{"station", "server", "scenario"}));
  EXPECT_EQ(reply.result["scenario"], "blocked");
  const std::string station = reply.result["station"].get<std::string>();
  EXPECT_EQ(std::count(station.begin(), station.end(), '\n'), 10);
}

TEST(LabMethods, CustomReadsTheSettingsRecord) {
  auto desk = newDesk({});
  auto call = [&](const char* args) { return desk->call(base::Context::background(), "Desk.Custom", parseJson(args)); };
  Reply tuned = call(R"(["fault", {"peakW": 22000, "interval": 60, "sample": 1, "delayMS": 100}])");
  ASSERT_EQ(tuned.error, "");
  EXPECT_EQ(tuned.result["scenario"], "fault");
  EXPECT_EQ(call(R"(["fault", {"peakW": 22000, "interval": 60, "sample": 0, "delayMS": 100}])").error, "invalid lab settings");
  EXPECT_EQ(call(R"(["201-blocked", {"peakW": 11000, "interval": 60, "sample": 1, "delayMS": 100}])").error,
            "invalid lab settings");
  EXPECT_EQ(call(R"(["nope", {"peakW": 11000, "interval": 60, "sample": 1, "delayMS": 100}])").error,
            "unknown lab scenario");
  EXPECT_NE(call(R"(["fault", {"peakW": "high"}])").error, "");
}

TEST(LabMethods, ASecondRunWhileOneIsGoingIsBusyAtOnce) {
  auto desk = newDesk({});
  const base::Context ctx = base::Context::background();
  auto first = std::async(std::launch::async, [&] { return desk->call(ctx, "Desk.Simulate", parseJson(R"(["late"])")); });
  // An unknown name touches nothing when the slot is free, so poll with it until the late run holds the slot.
  bool busy = false;
  while (!busy && first.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready) {
    std::string error = desk->call(ctx, "Desk.Custom", parseJson(R"(["nope", {}])")).error;
    busy = error == "lab busy";
    if (!busy) {
      ASSERT_EQ(error, "invalid lab settings");
    }
  }
  if (busy) {
    EXPECT_EQ(desk->call(ctx, "Desk.Simulate", parseJson(R"(["normal"])")).error, "lab busy");
  }
  Reply late = first.get();
  EXPECT_EQ(late.error, "");
  EXPECT_TRUE(busy);
  // The slot came back.
  EXPECT_EQ(desk->call(ctx, "Desk.Simulate", parseJson(R"(["nope"])")).error, "unknown lab scenario");
}

}  // namespace
}  // namespace ohmbrook::desktop
