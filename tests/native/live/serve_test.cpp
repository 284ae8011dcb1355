/*
 * Drives a listening Hub through WebSocket stations and checks what it answers, what ends a
 * connection and what it records. The fixture opens the hub on a free port for one ID; a test
 * dials in with station(), sends raw frames, then reads the outcome from the hub's status or the
 * recording text. State and recording change on the hub's side of the socket, so tests poll for
 * them before asserting. Loops that reuse the hub stop, clear and reopen it between cases.
 */
#include <gtest/gtest.h>

#include <re2/re2.h>

#include <string_view>

#include "live/hub.h"
#include "live/live_station.h"

namespace ohmbrook::live {
namespace {

using namespace std::chrono_literals;
using testing::connectStation;
using testing::passwordA;
using testing::roundTrip;
using testing::waitForStatus;

class Serve : public ::testing::Test {
 protected:
  void SetUp() override { port = testing::startOnFreePort(hub, {"CP1"}, {passwordA}); }

  std::unique_ptr<net::WebSocket> station(const std::string& protocol) {
    auto dialed = connectStation(hub, port, "CP1", passwordA, {.protocols = protocol});
    EXPECT_TRUE(dialed) << dialed.error().text;
    return std::move(*dialed);
  }
  // Waits for the run's end and returns it.
  live::Run ended() {
    // Any state besides the two live ones counts as an end, so a run left over from an earlier
    // case would satisfy this wait at once. Callers that reuse the hub therefore clear it first.
    Status status = waitForStatus(hub, [](const Status& s) {
      return !s.runs.empty() && s.runs.back().state != "Connected" && s.runs.back().state != "Connecting";
    });
    return status.runs.back();
  }

  Hub hub;
  int port = 0;
};

// Rows can share this text because their requests carry the id "1", which the reply has to echo.
const std::string notSupported = R"([4,"1","NotSupported","Observation only",{}])";

struct ReplyCase {
  const char* protocol;
  const char* request;
  std::string reply;  // exact, or empty when the reply is checked by pattern below
};

TEST_F(Serve, ReplyTableOnEveryProtocol) {
  const char* boot = R"([2,"1","BootNotification",{}])";
  // The same action can change its answer with the protocol: DiagnosticsStatusNotification is
  // acknowledged on 1.6 and refused on 2.0.1. A TransactionEvent gets an idTokenInfo just when it
  // brings a token, and a null idToken counts as none.
  const ReplyCase cases[] = {
      {"ocpp1.6", R"([2,"1","Authorize",{"idTag":"A"}])", R"([3,"1",{"idTagInfo":{"status":"Blocked"}}])"},
      {"ocpp2.0.1", R"([2,"1","Authorize",{"idToken":{}}])", R"([3,"1",{"idTokenInfo":{"status":"Blocked"}}])"},
      {"ocpp2.0.1", R"([2,"1","TransactionEvent",{}])", R"([3,"1",{}])"},
      {"ocpp2.0.1", R"([2,"1","TransactionEvent",{"idToken":{"idToken":"x"}}])",
       R"([3,"1",{"idTokenInfo":{"status":"Blocked"}}])"},
      {"ocpp2.1", R"([2,"1","TransactionEvent",{"idToken":null}])", R"([3,"1",{}])"},
      {"ocpp1.6", R"([2,"1","StopTransaction",{}])", R"([3,"1",{}])"},
      {"ocpp1.6", R"([2,"1","StartTransaction",{}])", notSupported},
      {"ocpp1.6", R"([2,"1","DataTransfer",{}])", notSupported},
      {"ocpp1.6", R"([2,"1","NotifyEvent",{}])", notSupported},
      {"ocpp1.6", R"([2,"1","DiagnosticsStatusNotification",{}])", R"([3,"1",{}])"},
      {"ocpp2.0.1", R"([2,"1","DiagnosticsStatusNotification",{}])", notSupported},
      {"ocpp2.0.1", R"([2,"1","NotifyEvent",{}])", R"([3,"1",{}])"},
      {"ocpp2.0.1", R"([2,"1","NotifyDERAlarm",{}])", notSupported},
      {"ocpp2.1", R"([2,"1","NotifyDERAlarm",{}])", R"([3,"1",{}])"},
      {"ocpp2.1", R"([2,"1","MeterValues",{}])", R"([3,"1",{}])"},
      {"ocpp2.0.1", R"([2,"1","SecurityEventNotification",{}])", R"([3,"1",{}])"},
  };
  for (const auto& c : cases) {
    auto socket = station(c.protocol);
    ASSERT_TRUE(socket);
    base::Json bootReply = roundTrip(*socket, boot);
    ASSERT_TRUE(bootReply.is_array()) << c.protocol;
    std::string bootText = base::writeJson(bootReply);
    // The pattern fixes the member order as well as the values, and it admits whole seconds only:
    // a fraction before the Z would fail.
    EXPECT_TRUE(RE2::FullMatch(bootText, R"re(\[3,"1",\{"currentTime":"\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ","interval":30,"status":"Accepted"\}\])re"))
        << bootText;
    base::Json beat = roundTrip(*socket, R"([2,"2","Heartbeat",{}])");
    EXPECT_TRUE(beat[2]["currentTime"].is_string());
    EXPECT_EQ(base::writeJson(roundTrip(*socket, c.request)), c.reply) << c.protocol << " " << c.request;
    // The station leaves and its end is awaited before hub.stop(), because stopping the hub under
    // a live run would end it as "Stopped" instead.
    socket->closeNow();
    EXPECT_EQ(ended().state, "Disconnected");
    hub.stop();
    ASSERT_TRUE(hub.clear());
    port = testing::startOnFreePort(hub, {"CP1"}, {passwordA});
  }
}

struct EndCase {
  const char* protocol;
  std::string frame;
  const char* reason;
  std::int64_t recorded;  // lines in the recording when it ended
};

TEST_F(Serve, FramesThatEndTheConnection) {
  // Two kinds of refusal differ in the last column. An action that belongs to another OCPP version
  // is a well-formed frame, so it is recorded and then ends the run with 1 line. A malformed
  // frame, or a message type the protocol lacks, ends it with 0. The last row's 60,001 letters
  // make the message too large to be read at all, which shows as "Disconnected".
  const EndCase cases[] = {
      {"ocpp2.0.1", R"([2,"1","StopTransaction",{}])", "Check OCPP version", 1},
      {"ocpp1.6", R"([2,"1","TransactionEvent",{}])", "Check OCPP version", 1},
      {"ocpp2.0.1", R"([6,"1","NotifyEvent",{}])", "Invalid frame", 0},
      {"ocpp2.0.1", R"([5,"1","InternalError","x",{}])", "Invalid frame", 0},
      {"ocpp1.6", R"([3,"1",{}])", "Invalid frame", 0},
      {"ocpp1.6", R"([2,"1","Boot-Notification",{}])", "Invalid frame", 0},
      {"ocpp1.6", "[2,\"1\",\"" + std::string(65, 'A') + "\",{}]", "Invalid frame", 0},
      {"ocpp1.6", R"([2,"1","Heartbeat"])", "Invalid frame", 0},
      {"ocpp1.6", "[2,\"1\",\"X\",{\"a\":\"" + std::string(60001, 'a') + "\"}]", "Disconnected", 0},
  };
  for (const auto& c : cases) {
    auto socket = station(c.protocol);
    ASSERT_TRUE(socket);
    // write() returns something truthy on failure, hence the ASSERT_FALSE for a frame that went
    // out.
    auto written = socket->write(base::Context::background(), net::Clock::now() + 30s, c.frame);
    // The hub may drop an oversized message before the station has finished sending it.
    if (std::string_view(c.reason) != "Disconnected") {
      ASSERT_FALSE(written) << c.frame.substr(0, 60);
    }
    // The station's socket is still open at this point, so the end comes from the hub's verdict on
    // the frame; the socket is released afterwards.
    live::Run run = ended();
    EXPECT_EQ(run.state, c.reason) << c.protocol << " " << c.frame.substr(0, 60);
    EXPECT_EQ(run.count, c.recorded) << c.frame.substr(0, 60);
    socket.reset();
    hub.stop();
    ASSERT_TRUE(hub.clear());
    port = testing::startOnFreePort(hub, {"CP1"}, {passwordA});
  }
}

TEST_F(Serve, Ocpp21SendAndResultErrorAreRecordedWithoutReply) {
  auto socket = station("ocpp2.1");
  auto context = base::Context::background();
  ASSERT_FALSE(socket->write(context, net::Clock::now() + 30s, R"([6,"7","NotifyPeriodicEventStream",{}])"));
  ASSERT_FALSE(socket->write(context, net::Clock::now() + 30s, R"([5,"8","InternalError","broken",{}])"));
  // The next reply answers the Heartbeat: nothing was sent for the two frames before it.
  base::Json beat = roundTrip(*socket, R"([2,"9","Heartbeat",{}])");
  EXPECT_EQ(beat[1], "9");
  // Four lines are the two unanswered frames, the Heartbeat and its reply. Indexing runs[0] needs
  // no check for an empty list, since the reply above shows that the run exists.
  Status status = waitForStatus(hub, [](const Status& s) { return s.runs[0].count == 4; });
  ASSERT_EQ(status.runs.size(), 1u);
  EXPECT_EQ(status.runs[0].count, 4);
  EXPECT_EQ(status.runs[0].health->counts.resultErrors, 1);
  auto recording = hub.recording(0);
  ASSERT_TRUE(recording);
  EXPECT_NE(recording->find(R"({"frame":[6,"7","NotifyPeriodicEventStream",{}],"from":"station","ocpp":"ocpp2.1","ts":")"),
            std::string::npos)
      << *recording;
}

TEST_F(Serve, RecordingIsCanonicalAndKeepsTwelveActivities) {
  auto socket = station("ocpp1.6");
  // Members are sent out of alphabetical order and the number as 1.50, so that the recorded line
  // can show both being normalised: sorted names and 1.5.
  roundTrip(*socket, R"([2,"1","StatusNotification",{"status":"Available","errorCode":"NoError","connectorId":1.50}])");
  for (int i = 2; i <= 7; ++i) roundTrip(*socket, "[2,\"" + std::to_string(i) + "\",\"Heartbeat\",{}]");
  // A reply is recorded just after it is sent, so the last one may still be on its way in.
  Status status = waitForStatus(hub, [](const Status& s) { return s.runs[0].count == 14; });
  std::string recording = *hub.recording(0);
  std::string first = recording.substr(0, recording.find('\n'));
  // The optional fraction must end in a digit from 1 to 9: ".12Z" matches, ".120Z" does not.
  EXPECT_TRUE(RE2::FullMatch(
      first,
      R"re(\{"frame":\[2,"1","StatusNotification",\{"connectorId":1\.5,"errorCode":"NoError","status":"Available"\}\],"from":"station","ocpp":"ocpp1\.6","ts":"\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d(\.\d*[1-9])?Z"\})re"))
      << first;
  const live::Run& run = status.runs[0];
  EXPECT_EQ(run.count, 14);
  // Seven requests and seven replies make 14 activities. With 12 kept, the oldest two drop out and
  // the list starts at the first Heartbeat, while count still reports all 14.
  ASSERT_EQ(run.recent.size(), 12u);
  EXPECT_TRUE(RE2::FullMatch(run.recent[0], R"(\d\d:\d\d:\d\d · station · Heartbeat)")) << run.recent[0];  // both StatusNotification lines pushed out
  EXPECT_TRUE(RE2::FullMatch(run.recent[11], R"(\d\d:\d\d:\d\d · server · Heartbeat)")) << run.recent[11];
  EXPECT_EQ(run.last, run.recent[11].substr(0, 8));
}

TEST_F(Serve, InvalidUtf8InATextMessageIsAnsweredAndRecordedAsReplacementCharacters) {
  auto socket = station("ocpp1.6");
  // A vendor name in Latin-1, as some station firmware sends it, and a lone continuation byte.
  base::Json reply = roundTrip(*socket, "[2,\"1\",\"BootNotification\",{\"chargePointVendor\":\"M\xFCller\x80\"}]");
  ASSERT_TRUE(reply.is_array()) << hub.snapshot().runs[0].state;
  EXPECT_EQ(reply[2]["status"], "Accepted");
  Status status = waitForStatus(hub, [](const Status& s) { return s.runs[0].count == 2; });
  EXPECT_EQ(status.runs[0].state, "Connected");
  // EF BF BD is U+FFFD in UTF-8. Each bad byte, FC and 80, becomes one of them and the letters
  // between survive.
  EXPECT_NE(hub.recording(0)->find("\"chargePointVendor\":\"M\xEF\xBF\xBDller\xEF\xBF\xBD\""), std::string::npos)
      << *hub.recording(0);
}

TEST_F(Serve, RecordingFullAtTenThousandLines) {
  auto socket = station("ocpp1.6");
  for (int i = 0; i < 5000; ++i)
    ASSERT_TRUE(roundTrip(*socket, "[2,\"" + std::to_string(i) + "\",\"Heartbeat\",{}]").is_array()) << i;
  // The 5000 answered heartbeats have left 10,000 lines, a request and a reply each. This one
  // finds no room, so the run ends and the count stays where it was.
  socket->write(base::Context::background(), net::Clock::now() + 30s, R"([2,"x","Heartbeat",{}])");
  live::Run run = ended();
  EXPECT_EQ(run.state, "Recording full");
  EXPECT_EQ(run.count, 10000);
}

TEST_F(Serve, RecordingRefusesPastTwoMebibytesAndOverlongLines) {
  auto socket = station("ocpp1.6");
  std::string big = "[2,\"1\",\"DataTransfer\",{\"data\":\"" + std::string(59000, 'a') + "\"}]";
  // A refused request shows as a round trip that yields no array, which ends the loop. The data of
  // 35 requests takes 2,065,000 bytes and leaves room for envelopes and replies below 2,097,152; a
  // 36th would bring the data alone to 2,124,000.
  int answered = 0;
  while (roundTrip(*socket, big).is_array()) ++answered;
  live::Run run = ended();
  EXPECT_EQ(run.state, "Recording full");
  EXPECT_EQ(answered, 35) << "35 requests of 59 kB and their replies fit in 2 MiB";
  EXPECT_LE(hub.recording(0)->size(), 2'097'152u);

  hub.stop();
  ASSERT_TRUE(hub.clear());
  port = testing::startOnFreePort(hub, {"CP1"}, {passwordA});
  auto escaped = station("ocpp1.6");
  // 12000 "<" grow to 72000 bytes once escaped: the line is refused.
  escaped->write(base::Context::background(), net::Clock::now() + 30s,
                 "[2,\"1\",\"DataTransfer\",{\"data\":\"" + std::string(12000, '<') + "\"}]");
  EXPECT_EQ(ended().state, "Recording full");
  // The message itself is about 12 kB and well within what the hub reads, so it is the recorded
  // form that is too long. The line is refused whole: no part of it is counted.
  EXPECT_EQ(hub.snapshot().runs[0].count, 0);
}

}  // namespace
}  // namespace ohmbrook::live
