// How the lab server's request loop ends: the station's close, a malformed call, too many calls.
#include <gtest/gtest.h>

#include "lab/endpoint.h"
#include "lab_peer.h"

namespace ohmbrook::lab {
namespace {

using base::Json;
using testing::LabPeer;
using testing::soon;

// The loop's error text; empty when it ended well.
std::string errorOf(const ServerReport& report) { return report ? "" : report.error().text; }

// A complete boot call, so tests can get past the rule that nothing else is accepted before boot.
const Json boot = Json::array({2, "b", "BootNotification", {{"chargePointModel", "M"}, {"chargePointVendor", "V"}}});

TEST(RequestLoop, EndsWellOnTheStationsNormalClose) {
  LabPeer peer("normal");
  peer.connect("ocpp1.6");
  peer.call(boot);
  ASSERT_FALSE(peer.socket->close(base::Context::background(), soon(), 1000, "done"));
  ServerReport report = peer.report();
  ASSERT_TRUE(report) << report.error().text;
  // One line for the boot call and one for its reply; the close itself is not recorded.
  EXPECT_EQ(std::count(report->begin(), report->end(), '\n'), 2);
}

TEST(RequestLoop, AnyOtherCloseIsTheLoopsError) {
  LabPeer peer("normal");
  peer.connect("ocpp1.6");
  ASSERT_FALSE(peer.socket->close(base::Context::background(), soon(), 1001, "going"));
  ServerReport report = peer.report();
  ASSERT_FALSE(report);
  // The report keeps the close code, so a station that went away can be told from a broken
  // connection.
  EXPECT_EQ(report.error().network.kind, net::ErrorKind::closed);
  EXPECT_EQ(report.error().network.closeCode, 1001);
}

TEST(RequestLoop, MalformedCallsEndTheLoopWithoutAReply) {
  // Covers wrong lengths, a wrong message type, an empty or numeric id, a non-text action, a
  // payload that is no object, text that is no call, and an id of 37 characters, one more than
  // OCPP allows.
  const char* malformed[] = {
      R"([2,"a","Heartbeat"])",          R"([2,"a","Heartbeat",{},1])", R"([3,"a",{}])",
      R"([2,"","Heartbeat",{}])",        R"([2,7,"Heartbeat",{}])",     R"([2,"a",5,{}])",
      R"([2,"a","Heartbeat",[]])",       R"({"frame":1})",              R"(not json)",
      R"([2,"0123456789012345678901234567890123456","Heartbeat",{}])",  R"([2])",
  };
  for (const char* text : malformed) {
    // Each text needs its own peer because the first malformed call ends the server's loop.
    LabPeer peer("normal");
    peer.connect("ocpp1.6");
    peer.sendText(text);
    EXPECT_EQ(errorOf(peer.report()), "unexpected lab protocol response") << text;
    net::Message message;
    // read returns an error when there is no message, so a true result means that no reply came.
    EXPECT_TRUE(peer.socket->read(base::Context::background(), soon(), message)) << text << " got " << message.payload;
  }
}

// A call padded to `size` bytes of encoded frame.
std::string paddedCall(std::size_t size) {
  std::string frame = R"([2,"p","Heartbeat",{"pad":""}])";
  // Inserts between the quotes of the pad value, 3 characters from the end. The bare frame has 30
  // bytes, so a size of 100 adds 70; a size below 30 would wrap around.
  frame.insert(frame.size() - 3, size - frame.size(), 'x');
  return frame;
}

TEST(RequestLoop, ReadsMessagesUpToTheLimitAndTextOnly) {
  {
    LabPeer peer("normal");
    peer.connect("ocpp1.6");
    peer.sendText(paddedCall(messageLimit));
    // The refusal, due to the missing boot, proves that a message of exactly the limit was read
    // and parsed.
    EXPECT_EQ(peer.receive()[2], "ProtocolError");
  }
  {
    LabPeer peer("normal");
    peer.connect("ocpp1.6");
    // The server may drop the connection before the whole message is written.
    (void)peer.socket->write(base::Context::background(), soon(), paddedCall(messageLimit + 1));
    ServerReport report = peer.report();
    ASSERT_FALSE(report);
    EXPECT_EQ(report.error().network.kind, net::ErrorKind::messageTooLarge);
  }
  {
    LabPeer peer("normal");
    peer.connect("ocpp1.6");
    // The content is a valid boot, so only the binary kind can cause the error.
    ASSERT_FALSE(peer.socket->write(base::Context::background(), soon(), encodeFrame(boot), net::MessageKind::binary));
    EXPECT_EQ(errorOf(peer.report()), "unexpected lab protocol response");
  }
}

TEST(RequestLoop, SixtyFourRequestsAtMost) {
  LabPeer peer("normal");
  peer.connect("ocpp1.6");
  peer.call(boot);
  // The boot was the first request, so i = 1 to 63 brings the total to 64, each with a normal
  // reply.
  for (int i = 1; i < 64; ++i) ASSERT_EQ(peer.call(Json::array({2, "h", "Heartbeat", Json::object()}))[0], 3) << i;
  // Uses send rather than call, because the 65th request gets no reply and receive would throw.
  peer.send(Json::array({2, "h", "Heartbeat", Json::object()}));
  EXPECT_EQ(errorOf(peer.report()), "unexpected lab protocol response");
  net::Message message;
  EXPECT_TRUE(peer.socket->read(base::Context::background(), soon(), message)) << "the 65th got " << message.payload;
}

}  // namespace
}  // namespace ohmbrook::lab
