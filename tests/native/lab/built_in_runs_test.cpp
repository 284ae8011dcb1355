// The ten runs with the built-in settings, each once, checked on both sides (their line counts and
// findings by the analyser, at the end).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <regex>

#include "lab/recordings_library.h"
#include "recording_lines.h"

namespace ohmbrook::lab {
namespace {

using base::Json;
using testing::calls;
using testing::recordedLines;
using testing::RecordedLine;

// The recordings are made once for the whole suite and shared through static pointers, so each
// test only reads them and can run alone or in any order.
class BuiltInRuns : public ::testing::Test {
 protected:
  // Exactly one of the two pointers is set here. The error text is kept rather than asserted on,
  // so that SetUp can report it for each test.
  static void SetUpTestSuite() {
    auto recorded = recordBuiltIns(base::Context::background());
    if (!recorded) failure_ = new std::string(recorded.error().text);
    else runs_ = new std::vector<Result>(std::move(recorded).value());
  }
  // Nulling matters when the suite is set up again in the same process, as with --gtest_repeat:
  // setup fills only one pointer, so the other would still point at freed memory.
  static void TearDownTestSuite() {
    delete runs_;
    delete failure_;
    runs_ = nullptr;
    failure_ = nullptr;
  }
  // Stops a test before its body can dereference a null runs_. When runs_ is null after the
  // suite's setup, failure_ is set, so the message can be read.
  void SetUp() override { ASSERT_TRUE(runs_) << *failure_; }

  // Relies on runs_ holding the results in the order of recordingKeys, because a key is turned
  // into an index. A key that is not in the table throws, which gtest reports as a failure of the
  // test.
  static const Result& result(const std::string& key) {
    for (std::size_t i = 0; i < recordingKeys.size(); ++i)
      if (key == recordingKeys[i]) return runs_->at(i);
    throw std::out_of_range(key);
  }
  // Parses the text afresh on each call and returns it by value. Tests hold the lines in a local
  // because references to frames point into them.
  static std::vector<RecordedLine> station(const std::string& key) { return recordedLines(result(key).station); }
  static std::vector<RecordedLine> server(const std::string& key) { return recordedLines(result(key).server); }

  static std::vector<Result>* runs_;
  static std::string* failure_;
};

std::vector<Result>* BuiltInRuns::runs_ = nullptr;
std::string* BuiltInRuns::failure_ = nullptr;

TEST_F(BuiltInRuns, BothSidesRecordTheSameFramesAsEnvelopeLines) {
  // The fraction is optional, has at most six digits and may not end in zero: ".15117Z" matches,
  // ".150Z" does not.
  const std::regex time(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d(\.\d{0,5}[1-9])?Z)");
  for (std::size_t i = 0; i < recordingKeys.size(); ++i) {
    const std::string key = recordingKeys[i];
    const Result& run = runs_->at(i);
    // "201-gap" gives "gap". For a key without a hyphen rfind returns npos, and npos + 1 wraps to
    // 0, so the whole key is compared.
    EXPECT_EQ(run.scenario, key.substr(key.rfind('-') + 1)) << key;
    for (const std::string* text : {&run.station, &run.server}) {
      // recordedLines drops text after the last line feed, so an unfinished final line would
      // otherwise go unnoticed.
      ASSERT_EQ(text->back(), '\n') << key;
      for (const auto& line : recordedLines(*text)) {
        std::vector<std::string> members;
        for (auto it = line.envelope.begin(); it != line.envelope.end(); ++it) members.push_back(it.key());
        // The list is compared as a whole, so an extra member fails just as a missing one does.
        EXPECT_EQ(members, (std::vector<std::string>{"frame", "from", "ts"})) << key << " " << line.text;
        EXPECT_TRUE(std::regex_match(line.envelope["ts"].get<std::string>(), time)) << key << " " << line.text;
        EXPECT_EQ(line.from(), line.isCall() ? "station" : "server") << key << " " << line.text;
      }
    }
    // The station's calls are numbered without gaps; every reply answers the call before it.
    auto stationLines = recordedLines(run.station), serverLines = recordedLines(run.server);
    int callNumber = 0;
    // Walks the server's side because it is complete even in the gap runs. Lines alternate: n = 0
    // is the call lab-01, n = 1 its reply, n = 2 the call lab-02.
    for (std::size_t n = 0; n < serverLines.size(); ++n) {
      const Json& frame = serverLines[n].frame();
      char id[16];
      std::snprintf(id, sizeof id, "lab-%02d", n % 2 == 0 ? ++callNumber : callNumber);
      EXPECT_EQ(frame[0], n % 2 == 0 ? 2 : 3) << key << " line " << n + 1;
      EXPECT_EQ(frame[1], id) << key << " line " << n + 1;
    }
    // Identical bytes on both sides, apart from the reply that "gap" leaves out of the station's log.
    std::vector<std::string> stationFrames, serverFrames;
    for (const auto& line : stationLines) stationFrames.push_back(line.frameBytes);
    // Only the reply is filtered out; the call with the same id stays on both sides. The fourth
    // sample is the tenth call in 1.6 and the ninth in 2.0.1, hence the two ids.
    for (const auto& line : serverLines)
      if (!(run.scenario == "gap" && line.frame()[1] == (key == "gap" ? "lab-10" : "lab-09") && !line.isCall()))
        serverFrames.push_back(line.frameBytes);
    // Compares raw frame text, so a difference in spacing, member order or number format fails
    // even where the parsed JSON would be equal.
    EXPECT_EQ(stationFrames, serverFrames) << key;
  }
}

TEST_F(BuiltInRuns, Normal16) {
  auto lines = station("normal");
  EXPECT_EQ(calls(lines).size(), 18u);
  auto meterValues = calls(lines, "MeterValues");
  ASSERT_EQ(meterValues.size(), 10u);
  // Index 3 of a call frame is its payload, after the type, the id and the action.
  const Json& last = meterValues.back()[3]["meterValue"][0]["sampledValue"];
  EXPECT_EQ(last[0], (Json{{"measurand", "Power.Active.Import"}, {"unit", "W"}, {"value", "0"}}));
  // The same register as after the ninth sample, since the tenth has zero power and adds no
  // energy.
  EXPECT_EQ(last[1]["value"], "121196");
  EXPECT_EQ(last[2], (Json{{"measurand", "Voltage"}, {"phase", "L1-N"}, {"unit", "V"}, {"value", "230"}}));
  EXPECT_EQ(last[3], (Json{{"measurand", "Current.Import"}, {"phase", "L1"}, {"unit", "A"}, {"value", "0.00"}}));
  EXPECT_EQ(meterValues[0][3]["transactionId"], 391);
  Json stop = calls(lines, "StopTransaction").at(0)[3];
  EXPECT_EQ(stop["meterStop"], 121196);
  EXPECT_EQ(stop["reason"], "Local");
  EXPECT_EQ(stop["timestamp"], meterValues.back()[3]["meterValue"][0]["timestamp"]);
  EXPECT_EQ(calls(lines).back()[3]["status"], "Available");
  // Simulated time runs 60 s per sample from the first status.
  auto t0 = *base::parseRfc3339(calls(lines, "StatusNotification")[0][3]["timestamp"].get<std::string>());
  auto t10 = *base::parseRfc3339(stop["timestamp"].get<std::string>());
  // Ten samples at 60 s each: 600 s.
  EXPECT_EQ(testing::millisBetween(t0, t10), 600000);
}

TEST_F(BuiltInRuns, GapLeavesOneReplyOutOfTheStationsLogOnly) {
  // The counts are two lines per call: 18 calls give 36 lines and 17 give 34. The station's side
  // has one fewer in each run.
  for (const auto& [key, id, stationCount, serverCount] :
       {std::tuple{"gap", "lab-10", 35u, 36u}, std::tuple{"201-gap", "lab-09", 33u, 34u}}) {
    auto stationLines = station(key), serverLines = server(key);
    EXPECT_EQ(stationLines.size(), stationCount) << key;
    EXPECT_EQ(serverLines.size(), serverCount) << key;
    auto replies = [id = std::string(id)](const std::vector<RecordedLine>& lines) {
      // A call and its reply share an id, so the frame type has to be tested as well.
      return std::count_if(lines.begin(), lines.end(), [&](const auto& l) { return !l.isCall() && l.frame()[1] == id; });
    };
    EXPECT_EQ(replies(stationLines), 0) << key;
    EXPECT_EQ(replies(serverLines), 1) << key;
  }
}

TEST_F(BuiltInRuns, LateReplyComesAfterTheDelay) {
  for (const auto& [key, id] : {std::pair{"late", "lab-09"}, std::pair{"201-late", "lab-08"}}) {
    auto lines = station(key);
    // Finds the call, not the reply, because the call is recorded first. The line after it is then
    // taken as the reply.
    auto call = std::find_if(lines.begin(), lines.end(), [&](const auto& l) { return l.frame()[1] == id; });
    ASSERT_NE(call, lines.end());
    ASSERT_EQ(call->frame()[2], key[0] == 'l' ? "MeterValues" : "TransactionEvent");
    // Uses the envelope's times, not the timestamps in the payloads, which follow simulated time
    // and advance by a whole interval per sample.
    auto delay = testing::millisBetween(call->at(), (call + 1)->at());
    EXPECT_GE(delay, 5150) << key;
    EXPECT_LT(delay, 12000) << key;
  }
}

TEST_F(BuiltInRuns, Fault16StopsBeforeTheSixthSample) {
  auto lines = station("fault");
  auto all = calls(lines);
  ASSERT_EQ(all.size(), 13u);
  // Call ids count from 1 and indexes from 0, so all[6] is lab-07, the first sample, and all[10]
  // is the fifth.
  for (int n = 6; n <= 10; ++n) EXPECT_EQ(all[static_cast<std::size_t>(n)][2], "MeterValues");
  const Json& faulted = all[11];
  EXPECT_EQ(faulted[1], "lab-12");
  EXPECT_EQ(faulted[3]["status"], "Faulted");
  EXPECT_EQ(faulted[3]["errorCode"], "HighTemperature");
  auto t0 = *base::parseRfc3339(all[2][3]["timestamp"].get<std::string>());
  // The fault carries the simulated time of the fifth sample, 5 × 60 s after the first status,
  // although it comes before the sixth.
  EXPECT_EQ(testing::millisBetween(t0, *base::parseRfc3339(faulted[3]["timestamp"].get<std::string>())), 300000);
  const Json& stop = all[12];
  EXPECT_EQ(stop[1], "lab-13");
  EXPECT_EQ(stop[2], "StopTransaction");
  // The register after five samples: their powers add up to 41000 W, and 41000 × 60 / 3600 = 683
  // Wh on top of 120000.
  EXPECT_EQ(stop[3]["meterStop"], 120683);
  EXPECT_EQ(stop[3]["reason"], "Other");
}

TEST_F(BuiltInRuns, BlockedEndsAvailableWithoutATransaction) {
  for (const char* key : {"blocked", "201-blocked"}) {
    auto lines = station(key);
    auto all = calls(lines);
    ASSERT_EQ(all.size(), 5u) << key;
    EXPECT_EQ(all[3][2], "Authorize");
    // Calls and replies alternate, so the reply to all[3] is at 2 × 3 + 1 = 7. A reply has no
    // action, which puts its payload at index 2.
    const Json& reply = lines[7].frame()[2];
    EXPECT_EQ(reply.contains("idTagInfo") ? reply["idTagInfo"]["status"] : reply["idTokenInfo"]["status"], "Blocked");
    EXPECT_EQ(all[4][2], "StatusNotification");
    EXPECT_EQ(all[4][3].contains("status") ? all[4][3]["status"] : all[4][3]["connectorStatus"], "Available");
  }
}

TEST_F(BuiltInRuns, Normal201IsOneTransactionOfTwelveEvents) {
  auto lines = station("201-normal");
  EXPECT_EQ(calls(lines).size(), 17u);
  auto events = calls(lines, "TransactionEvent");
  // One Started, ten Updated and one Ended, so events[1] is the first sample, events[10] the last
  // and events[11] the end.
  ASSERT_EQ(events.size(), 12u);
  const Json transactionId = events[0][3]["transactionInfo"]["transactionId"];
  // The id is checked by its form, 26 characters of the base32 alphabet, and below for being the
  // same in all events.
  EXPECT_TRUE(std::regex_match(transactionId.get<std::string>(), std::regex("[A-Z2-7]{26}")));
  for (std::size_t n = 0; n < events.size(); ++n) {
    // Sequence numbers start at 0 with Started and have no gaps.
    EXPECT_EQ(events[n][3]["seqNo"], n);
    EXPECT_EQ(events[n][3]["transactionInfo"]["transactionId"], transactionId);
  }
  const Json& started = events[0][3];
  EXPECT_EQ(started["idToken"], (Json{{"idToken", "QRTW-MOP"}, {"type", "Local"}}));
  EXPECT_EQ(started["meterValue"][0]["sampledValue"][0]["context"], "Transaction.Begin");
  const Json& first = events[1][3]["meterValue"][0]["sampledValue"];
  EXPECT_EQ(first[1]["value"], 3100);
  // Exact equality needs the unrounded quotient, about 4.4928. The 1.6 runs send currents as text
  // with two decimals instead.
  EXPECT_EQ(first[3]["value"].get<double>(), 3100.0 / 690.0);
  const Json& lastUpdated = events[10][3]["meterValue"][0]["sampledValue"];
  EXPECT_EQ(lastUpdated[1]["value"], 0);
  EXPECT_EQ(lastUpdated[3]["value"], 0);
  const Json& ended = events[11][3];
  EXPECT_EQ(ended["eventType"], "Ended");
  EXPECT_EQ(ended["triggerReason"], "EVCommunicationLost");
  EXPECT_EQ(ended["transactionInfo"]["stoppedReason"], "EVDisconnected");
  // Compares the whole array, so the closing event must carry the final register and no other
  // value.
  EXPECT_EQ(ended["meterValue"][0]["sampledValue"],
            Json::array({{{"context", "Transaction.End"},
                          {"measurand", "Energy.Active.Import.Register"},
                          {"unitOfMeasure", {{"unit", "Wh"}}},
                          {"value", 121196}}}));
}

TEST_F(BuiltInRuns, Fault201EndsTheTransactionAbnormally) {
  auto lines = station("201-fault");
  auto all = calls(lines);
  ASSERT_EQ(all.size(), 12u);
  // Five samples, as in the 1.6 fault run, but starting one call earlier, at index 5 instead of 6.
  for (std::size_t n = 5; n <= 9; ++n) EXPECT_EQ(all[n][3]["eventType"], "Updated") << n;
  EXPECT_EQ(all[10][1], "lab-11");
  EXPECT_EQ(all[10][3]["connectorStatus"], "Faulted");
  auto t0 = *base::parseRfc3339(all[2][3]["timestamp"].get<std::string>());
  EXPECT_EQ(testing::millisBetween(t0, *base::parseRfc3339(all[10][3]["timestamp"].get<std::string>())), 300000);
  EXPECT_EQ(all[11][1], "lab-12");
  EXPECT_EQ(all[11][3]["eventType"], "Ended");
  EXPECT_EQ(all[11][3]["triggerReason"], "AbnormalCondition");
  EXPECT_EQ(all[11][3]["transactionInfo"]["stoppedReason"], "Other");
  EXPECT_EQ(all[11][3]["meterValue"][0]["sampledValue"][0]["value"], 120683);
}

// Runs node on the analyser: the fresh recordings fit the table of built-in recordings, and the
// committed library has the same line counts and findings.
TEST_F(BuiltInRuns, AnalyseToTheBuiltInFindingsAsTheCommittedLibraryDoes) {
  // The process id keeps test processes that run at the same time from overwriting each other's
  // file.
  std::string fresh = std::string(OHMBROOK_BINARY_DIR) + "/lab-recordings-" + std::to_string(::getpid()) + ".mjs";
  {
    // The inner scope closes the stream, so the file is flushed before node reads it.
    std::ofstream out(fresh);
    out << recordingsModule(*runs_);
  }
  // Standard error is merged into the output, so node's own messages show up in the failure text.
  std::string command = "node " OHMBROOK_SOURCE_DIR "/tests/native/lab/check_recordings.mjs '" + fresh +
                        "' " OHMBROOK_SOURCE_DIR "/ui/recordings.js 2>&1";
  std::string output;
  FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_TRUE(pipe);
  char buffer[4096];
  // Reads to the end before pclose, so node cannot block on a full pipe or lose its reader while
  // still writing.
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
  int status = ::pclose(pipe);
  std::remove(fresh.c_str());
  // pclose returns a wait status, which is 0 only if the command exited normally with code 0.
  EXPECT_EQ(status, 0) << output;
}

}  // namespace
}  // namespace ohmbrook::lab
