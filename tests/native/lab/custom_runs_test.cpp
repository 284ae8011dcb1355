// Runs with tuned settings, and runs that end early.
#include <gtest/gtest.h>

#include <thread>

#include "lab/lab.h"
#include "recording_lines.h"

namespace ohmbrook::lab {
namespace {

using base::Json;
using testing::calls;
using testing::recordedLines;

// Unwraps a run that should succeed. A failed one throws with its error text, which gtest reports
// as a failure of the calling test.
Result ran(base::Expected<Result, Error> outcome) {
  if (!outcome) throw std::runtime_error(outcome.error().text);
  return std::move(outcome).value();
}

// Settings lists the peak in watts, the seconds between samples, the chosen sample and the late
// reply's delay in milliseconds.
TEST(CustomRuns, FaultOnTheFirstSampleSendsNoMeterValues) {
  for (const char* name : {"fault", "201-fault"}) {
    auto lines = recordedLines(ran(custom(base::Context::background(), name, Settings{11000, 60, 1, 5200})).station);
    auto all = calls(lines);
    EXPECT_TRUE(calls(lines, "MeterValues").empty()) << name;
    // OCPP 2.0.1 still sends two events, Started and Ended, with no Updated between them.
    EXPECT_EQ(calls(lines, "TransactionEvent").size(), name[0] == 'f' ? 0u : 2u) << name;
    const Json& faulted = all[all.size() - 2][3];
    EXPECT_EQ(faulted.contains("status") ? faulted["status"] : faulted["connectorStatus"], "Faulted") << name;
    // Simulated time has not moved: a fault on sample k comes k - 1 intervals after the first
    // status, here 0 × 60 s.
    EXPECT_EQ(faulted["timestamp"], all[2][3]["timestamp"]) << name;
    if (name[0] == 'f') {
      // No sample has added energy, so the register is still at its starting value.
      EXPECT_EQ(all.back()[3]["meterStop"], 120000);
      EXPECT_EQ(all.back()[3]["timestamp"], all[2][3]["timestamp"]);
    } else {
      EXPECT_EQ(all.back()[3]["meterValue"][0]["sampledValue"][0]["value"], 120000);
    }
  }
}

TEST(CustomRuns, PeakAndIntervalShapeTheSamples) {
  auto lines = recordedLines(ran(custom(base::Context::background(), "normal", Settings{22000, 30, 5, 5200})).station);
  auto meterValues = calls(lines, "MeterValues");
  ASSERT_EQ(meterValues.size(), 10u);
  // The fourth sample is the first at full peak. Its current is 22000 / 690 = 31.884, sent as
  // "31.88".
  const Json& peak = meterValues[3][3]["meterValue"][0]["sampledValue"];
  EXPECT_EQ(peak[0]["value"], "22000");
  EXPECT_EQ(peak[3]["value"], "31.88");
  EXPECT_EQ(meterValues[0][3]["meterValue"][0]["sampledValue"][0]["value"], "6200");
  // 2 × 1196 Wh at half the interval: the same energy as the built-in run, doubled and halved.
  EXPECT_EQ(calls(lines, "StopTransaction")[0][3]["meterStop"], 121196);
  auto t0 = *base::parseRfc3339(calls(lines, "StatusNotification")[0][3]["timestamp"].get<std::string>());
  auto t1 = *base::parseRfc3339(meterValues[0][3]["meterValue"][0]["timestamp"].get<std::string>());
  // The first sample comes one interval after the first status, not at the same moment.
  EXPECT_EQ(testing::millisBetween(t0, t1), 30000);
}

TEST(CustomRuns, TheChosenSampleMovesTheDefect) {
  // gap on sample 1: the reply to the first meter sample is missing on the station's side.
  Result gap = ran(custom(base::Context::background(), "gap", Settings{11000, 60, 1, 5200}));
  // The leading 3 limits the search to the reply, since the call with this id begins with 2.
  EXPECT_EQ(gap.station.find(R"([3,"lab-07")"), std::string::npos);
  EXPECT_NE(gap.server.find(R"([3,"lab-07")"), std::string::npos);
  // late on sample 2 of OCPP 2.0.1, held back 300 ms: the reply to lab-07.
  auto lines = recordedLines(ran(custom(base::Context::background(), "201-late", Settings{11000, 60, 2, 300})).station);
  auto call = std::find_if(lines.begin(), lines.end(), [](const auto& l) { return l.frame()[1] == "lab-07"; });
  ASSERT_NE(call, lines.end());
  // Ten milliseconds below the configured delay, to allow for timer and rounding differences
  // between the two recorded times.
  EXPECT_GE(testing::millisBetween(call->at(), (call + 1)->at()), 290);
}

TEST(Runs, EndWithAnErrorWhenTheCallerGivesUp) {
  base::Context cancelled = base::Context::background().withCancel();
  cancelled.cancel();
  EXPECT_FALSE(run(cancelled, "normal"));

  // Cancelled while the server holds back the late reply.
  base::Context caller = base::Context::background().withCancel();
  // run blocks this thread until it ends, so the cancellation has to come from another one.
  std::thread stop([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    caller.cancel();
  });
  base::Expected<Result, Error> outcome = run(caller, "late");
  // Joined before the assertions because a failing ASSERT returns at once, and destroying a
  // joinable std::thread terminates the process.
  stop.join();
  ASSERT_FALSE(outcome);
  // rfind with position 0 tests for a prefix, so the text after "station: " is left open.
  EXPECT_EQ(outcome.error().text.rfind("station: ", 0), 0u) << outcome.error().text;
}

}  // namespace
}  // namespace ohmbrook::lab
