/*
 * Sends recorded charging sessions through the desk's methods and checks the conversations,
 * message trees and demand pairs that come back. Captures travel as Base64 and are checked for
 * encoding and size before any reader sees them, which is why there are two different errors. The
 * methods build on one another: a pair's line is the packet number under which its message tree
 * can be asked for, and the tests follow that link. Demand pairs are also read from event logs
 * with a capture, and from a CAN log without one.
 */
#include "desktop/v2g_methods.h"

#include <map>

#include <gtest/gtest.h>

#include "answer.h"
#include "base/encoding.h"
#include "desktop/desk.h"
#include "v2g/gbt_log_builder.h"
#include "v2g/pcap_builder.h"

namespace ohmbrook::desktop {
namespace {

using base::Json;
using v2g::testing::fixture;
using v2g::testing::readText;
using v2g::testing::sessionCapture;

// The encoder takes a string, so the bytes are copied into one; zero bytes survive because the
// length comes from the iterators.
std::string base64Of(const v2g::Bytes& bytes) { return base::base64Encode(std::string(bytes.begin(), bytes.end())); }

class V2gMethods : public ::testing::Test {
 protected:
  Answer call(const char* method, Json args) const {
    return seen(desk->call(base::Context::background(), std::string("Desk.") + method, args));
  }
  std::unique_ptr<Desk> desk = newDesk({});
};

TEST_F(V2gMethods, StreamsAndPairsOfACaptureReadAlone) {
  const std::string capture = base64Of(sessionCapture("bmw-ix-din"));
  Answer streams = call("DINStreams", Json::array({capture}));
  ASSERT_EQ(streams.error, "");
  ASSERT_EQ(streams.result.size(), 1u);
  EXPECT_EQ(streams.result[0]["status"], "");

  Answer pairs = call("DINStream", Json::array({capture, 0}));
  ASSERT_EQ(pairs.error, "");
  ASSERT_EQ(pairs.result.size(), 85u);
  const Json& first = pairs.result[0];
  EXPECT_EQ(first["relative"], true);
  // The reply's packet comes after that of its request.
  EXPECT_GT(first["outputLine"].get<std::int64_t>(), first["line"].get<std::int64_t>());
  // A time of day would be far above this limit, so the check shows that the times count from the
  // start of the conversation, as relative says.
  EXPECT_LT(first["request"].get<std::int64_t>(), 60'000) << "ms from the negotiation request";

  // This capture has one conversation, so 0 is its only index.
  EXPECT_EQ(call("DINStream", Json::array({capture, 1})).error, "invalid or incomplete CurrentDemand log");
  EXPECT_EQ(call("DINStream", Json::array({capture, -1})).error, "invalid or incomplete CurrentDemand log");
  EXPECT_EQ(call("DINStream", Json::array({capture, 64})).error, "invalid or incomplete CurrentDemand log");
  // An ISO 15118-2 conversation has no DIN negotiation.
  EXPECT_EQ(call("DINStream", Json::array({base64Of(sessionCapture("byd-atto3-iso2-dc")), 0})).error,
            "invalid or incomplete CurrentDemand log");
}

// Walks the tree by element names; null when a step is missing.
const Json* childNamed(const Json& node, std::initializer_list<const char*> path) {
  // The result points into the tree passed in, so the answer that owns it must outlive the
  // pointer. Of several children with the same name the last one wins, and an empty path gives the
  // node itself.
  const Json* at = &node;
  for (const char* name : path) {
    const Json* next = nullptr;
    if (!at->contains("children")) return nullptr;
    for (const Json& child : (*at)["children"])
      if (child["name"] == name) next = &child;
    if (next == nullptr) return nullptr;
    at = next;
  }
  return at;
}

TEST_F(V2gMethods, MessageTreesOfACaptureConversation) {
  const std::string capture = base64Of(sessionCapture("bmw-ix-din"));
  // Packet 43 carries the negotiation request that opens this conversation. Besides the tree of
  // that one message, the answer lists the name and packet of all messages.
  Answer first = call("V2GMessage", Json::array({capture, 0, 43}));
  ASSERT_EQ(first.error, "");
  EXPECT_EQ(first.result["schema"], "AppProtocol");
  EXPECT_EQ(first.result["tree"]["name"], "supportedAppProtocolReq");
  EXPECT_EQ(first.result["request"], true);
  const Json& messages = first.result["messages"];
  ASSERT_EQ(messages.size(), 226u);
  std::map<std::string, std::int64_t> packetOf;
  // Names repeat through the demand loop, and try_emplace keeps the first packet of each.
  for (const Json& m : messages) packetOf.try_emplace(m["name"].get<std::string>(), m["packet"].get<std::int64_t>());
  EXPECT_EQ(messages[1]["name"], "supportedAppProtocolRes");
  EXPECT_EQ(messages[2]["name"], "SessionSetupReq");
  // A message listed with an empty name would show up here.
  EXPECT_EQ(packetOf.count(""), 0u) << "every message of the session decodes";

  // The lookup gives 0 for a name that isn't in the map, so a missing SessionSetupRes shows as a
  // failure of the call below.
  Answer setup = call("V2GMessage", Json::array({capture, 0, packetOf["SessionSetupRes"]}));
  ASSERT_EQ(setup.error, "");
  EXPECT_EQ(setup.result["schema"], "DIN");
  EXPECT_EQ(setup.result["request"], false);
  const Json& tree = setup.result["tree"];
  EXPECT_EQ(tree["name"], "V2G_Message");
  ASSERT_NE(childNamed(tree, {"Header", "SessionID"}), nullptr);
  // If the node has no hex text, the default gives length 0 and a plain failure instead of an
  // exception.
  EXPECT_EQ(childNamed(tree, {"Header", "SessionID"})->value("hex", "").size(), 16u) << "8 bytes in hex";
  ASSERT_NE(childNamed(tree, {"Body", "SessionSetupRes", "ResponseCode"}), nullptr);
  EXPECT_EQ((*childNamed(tree, {"Body", "SessionSetupRes", "ResponseCode"}))["value"], "OK_NewSessionEstablished");

  // The first demand request's target, scaled and with its unit, is the first pair's target.
  Answer pairs = call("DINStream", Json::array({capture, 0}));
  ASSERT_EQ(pairs.error, "");
  // The pair's line serves as the packet number here.
  Answer demand = call("V2GMessage", Json::array({capture, 0, pairs.result[0]["line"]}));
  ASSERT_EQ(demand.error, "");
  const Json* target = childNamed(demand.result["tree"], {"Body", "CurrentDemandReq", "EVTargetCurrent"});
  ASSERT_NE(target, nullptr);
  EXPECT_EQ((*target)["value"], pairs.result[0]["target"]);
  EXPECT_EQ((*target)["unit"], "A");
  // The quantity is folded into one node with value and unit, so no parts are left below it to be
  // scaled a second time.
  EXPECT_FALSE(target->contains("children"));

  struct Case {
    const char* why;
    std::string capture;
    std::int64_t index, packet;
    // Only the last case fails while decoding the text and gets the other error; the rest are
    // valid captures in which the conversation or packet can't be found.
    const char* error;
  } refused[] = {
      {"a packet outside the conversation", capture, 0, 1, "invalid or incomplete CurrentDemand log"},
      {"no such conversation", capture, 1, 43, "invalid or incomplete CurrentDemand log"},
      {"a negative conversation", capture, -1, 43, "invalid or incomplete CurrentDemand log"},
      {"no DIN negotiation", base64Of(sessionCapture("byd-atto3-iso2-dc")), 0, 1,
       "invalid or incomplete CurrentDemand log"},
      {"not Base64", "%%%%", 0, 43, "invalid analysis data"},
  };
  for (const auto& c : refused)
    EXPECT_EQ(call("V2GMessage", Json::array({c.capture, c.index, c.packet})).error, c.error) << c.why;
}

TEST_F(V2gMethods, DemandPairsOfEverySessionWithAnEventLog) {
  struct Case {
    const char* session;
    const char* protocol;
    std::size_t pairs;  // 0: refused
  } cases[] = {
      {"bmw-ix-din", "DIN", 85},
      {"citroen-ec4-din", "DIN", 62},
      {"byd-atto3-iso2-dc", "ISO2", 108},
      {"mercedes-eqe-iso2-dc", "ISO2", 119},
      {"bmw-ix-din", "ISO2", 0},              // a DIN session read with the wrong schema
      {"opel-mokka-din-failure", "DIN", 0},    // its log writes each message over many lines
      {"bmw-ix-din-soc-stop", "ISO2", 0},      // stopped before the demand loop
  };
  for (const auto& c : cases) {
    // The protocol is named by the caller and not detected: the same BMW session gives 85 pairs as
    // DIN and is refused as ISO2.
    Answer pairs = call("VehicleDemand", Json::array({readText(fixture(c.session, "eventlog.html")), c.protocol,
                                                      base64Of(sessionCapture(c.session))}));
    if (c.pairs == 0) {
      EXPECT_EQ(pairs.error, "invalid or incomplete CurrentDemand log") << c.session;
      continue;
    }
    ASSERT_EQ(pairs.error, "") << c.session;
    ASSERT_EQ(pairs.result.size(), c.pairs) << c.session;
    // With an event log the mark is left out altogether, not set to false, so its presence is
    // tested and not its value.
    EXPECT_FALSE(pairs.result[0].contains("relative")) << c.session;
  }
}

TEST_F(V2gMethods, GbtLogWithoutACapture) {
  using namespace v2g::testing;
  // Three messages make one pair. The raw voltage 3830 is in steps of 0.1 V and comes back as
  // 383.0; the raw temperature 75 has an offset of 50 and comes back as 25.
  const std::string log = candump({bsm(0, 75, 70), bcl(10'000, 3830, 3800), ccs(20'000, 3810, 3805)}, true);
  Answer pairs = call("VehicleDemand", Json::array({log, "GBT2015", ""}));
  ASSERT_EQ(pairs.error, "");
  ASSERT_EQ(pairs.result.size(), 1u);
  EXPECT_EQ(pairs.result[0]["targetV"], 383.0);
  EXPECT_EQ(pairs.result[0]["bsm"]["high"], 25);
  EXPECT_EQ(pairs.result[0]["elapsedUS"], true);
  // The log is the same as in the accepted call, so the three capture bytes alone cause the
  // refusal.
  EXPECT_EQ(call("VehicleDemand", Json::array({log, "GBT2015", base64Of({1, 2, 3})})).error,
            "invalid or incomplete CurrentDemand log")
      << "a CAN log comes without a capture";
}

TEST_F(V2gMethods, CaptureBytesAreCheckedFirst) {
  const std::string eightMiB = base::base64Encode(std::string(8u << 20, '\0'));
  // Both texts are 11,184,812 characters long and differ only in padding, so the limit of 12 MiB
  // on the text passes them both, and only the decoded size can tell them apart.
  const std::string overEightMiB = base::base64Encode(std::string((8u << 20) + 1, '\0'));
  struct Case {
    const char* why;
    std::string capture;
    const char* error;
  } cases[] = {
      {"not Base64", "%%%%", "invalid analysis data"},
      {"Base64 without its padding", "AAA", "invalid analysis data"},
      {"over 12 MiB of text", std::string((12u << 20) + 4, 'A'), "invalid analysis data"},
      {"over 8 MiB of bytes", overEightMiB, "invalid analysis data"},
      {"8 MiB of bytes reach the reader", eightMiB, "invalid or incomplete CurrentDemand log"},
      {"empty", "", "invalid or incomplete CurrentDemand log"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(call("DINStreams", Json::array({c.capture})).error, c.error) << c.why;
    EXPECT_EQ(call("DINStream", Json::array({c.capture, 0})).error, c.error) << c.why;
    // The log is empty and would be refused as well, so the analysis data error shows that the
    // capture is checked before it.
    EXPECT_EQ(call("VehicleDemand", Json::array({"", "DIN", c.capture})).error, c.error) << c.why;
  }
}

}  // namespace
}  // namespace ohmbrook::desktop
