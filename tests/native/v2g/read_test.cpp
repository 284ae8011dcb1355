/*
 * Checks that a charging session read from an event log with its capture, or from the capture
 * alone, yields the expected demand pairs, and that input whose parts disagree is refused.
 * Recorded sessions give the fixed counts and values. For built ones, sessionOf writes log rows
 * and Records from the same messages, and captureOf turns Records into a pcap with unbroken
 * sequence numbers. bmwConversation goes the other way, from the recorded capture to Records that
 * tests edit and feed back through captureOf. Both readers need the single decoder token, so they
 * fail while a test holds it.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>

#include "base/rfc3339.h"
#include "event_log_builder.h"
#include "v2g/decoder_token.h"
#include "v2g/demand.h"
#include "v2g/error.h"
#include "v2g/read.h"
#include "v2g/streams.h"
#include "v2g/wire.h"

namespace ohmbrook::v2g {
namespace {

using namespace testing;

TEST(ReadSelected, DemandPairsOfTheRecordedSessions) {
  struct Case {
    const char* session;
    const char* protocol;
    std::size_t pairs;
    std::int64_t firstRequest, firstLine;
    double firstTarget, tenthTarget;
  } cases[] = {
      {"bmw-ix-din", "DIN", 85, 1'709'040'379'851, 75, 3, 11.2},
      {"citroen-ec4-din", "DIN", 62, 1'709'210'305'974, 65, 0, 10.2},
      {"byd-atto3-iso2-dc", "ISO2", 108, 1'681'831'935'424, 79, 23, 23},
      {"mercedes-eqe-iso2-dc", "ISO2", 119, 1'681'831'165'033, 56, 6, 25},
  };
  for (const auto& c : cases) {
    // The last argument picks a conversation by index; -1 picks none and takes the capture as a
    // whole.
    auto pairs = readSelected(readText(fixture(c.session, "eventlog.html")), c.protocol, sessionCapture(c.session), -1);
    ASSERT_TRUE(pairs) << c.session;
    ASSERT_EQ(pairs->size(), c.pairs) << c.session;
    const Pair& first = pairs->front();
    EXPECT_EQ(first.request, c.firstRequest) << c.session;
    EXPECT_EQ(first.line, c.firstLine) << c.session;
    EXPECT_EQ(first.target, c.firstTarget) << c.session;
    EXPECT_EQ((*pairs)[10].target, c.tenthTarget) << c.session;
    for (const Pair& p : *pairs) {
      EXPECT_FALSE(p.relative);
      EXPECT_EQ(p.outputLine, 0);
      EXPECT_GE(p.response, p.request);
      EXPECT_EQ(p.present, 0) << "this station reports no current throughout";
    }
  }
}

// A capture of `rows` in order, each direction's sequence numbers counted afresh.
Bytes captureOf(const std::vector<Record>& rows, std::uint32_t header = kHeaderDinIso2) {
  Pcap pcap;
  std::map<Endpoint, std::uint32_t> next;
  for (const Record& r : rows) {
    // try_emplace inserts a start number only when a sender first appears and otherwise returns
    // the running one. A sender whose byte 15 is 1 starts at 2000; after a 20-byte payload and the
    // 8-byte V2GTP header its next message is at 2028.
    std::uint32_t& seq = next.try_emplace(r.src, 1000u * (r.src[15] + 1)).first->second;
    pcap.message(r.src, r.dst, seq, r.payload, r.us, header);
    seq += static_cast<std::uint32_t>(r.payload.size() + 8);
  }
  return pcap.bytes;
}

// The messages of the one DIN conversation of the BMW session, as captured.
std::vector<Record> bmwConversation() {
  // Rows 0 and 1 are the negotiation, and even rows are requests and odd rows responses, which the
  // tests below rely on.
  auto conversations = splitStreams(*wire(sessionCapture("bmw-ix-din"), kHeaderDinIso2));
  return conversations->front().rows;
}

// An event log and capture of `exchanges` request/response payloads, 2 ms apart.
struct Session {
  std::string log;
  Bytes capture;
};
// Even positions are requests from the car, odd ones responses from the station, so messages must
// be given in order. The header applies to log rows and capture alike, since both have to carry
// the same message.
Session sessionOf(const std::vector<Bytes>& messages, const std::string& name = "CurrentDemand",
                  std::uint32_t header = kHeaderDinIso2) {
  Session s;
  std::vector<Record> rows;
  for (std::size_t i = 0; i < messages.size(); ++i) {
    const bool request = i % 2 == 0;
    const std::int64_t ms = 1'709'040'379'851 + 2 * static_cast<std::int64_t>(i);
    s.log += demandRow(request, base::formatRfc3339(base::Nanos(std::chrono::milliseconds(ms))), messages[i], name,
                       header) + "\n";
    Record r;
    r.src = request ? kCar : kStation;
    r.dst = request ? kStation : kCar;
    // The log has milliseconds and the capture microseconds; scaling one value keeps both clocks
    // equal. seq stays unset because captureOf numbers the rows itself.
    r.us = ms * 1000;
    r.payload = messages[i];
    rows.push_back(r);
  }
  s.capture = captureOf(rows, header);
  return s;
}

TEST(ReadSelected, ACaptureReadAlone) {
  const std::vector<Record> rows = bmwConversation();
  auto pairs = readSelected("", "DIN-PCAP", captureOf(rows), 0);
  ASSERT_TRUE(pairs);
  ASSERT_EQ(pairs->size(), 85u) << "the demand loop, not the PowerDelivery and SessionStop after it";
  const Pair& first = pairs->front();
  EXPECT_TRUE(first.relative);
  EXPECT_EQ(first.target, 3);
  EXPECT_GT(first.outputLine, first.line);
  EXPECT_LT(first.request, 20'000) << "ms from the negotiation request";
  EXPECT_TRUE(readSelected("", "DIN-PCAP", captureOf(rows), -1)) << "the whole capture as one conversation";
  EXPECT_EQ(ReadStream(sessionCapture("bmw-ix-din"), 0)->size(), 85u);

  // Find the first demand exchange and a PowerDelivery exchange after the loop.
  std::size_t demand = 0;
  // Starting at 4 passes the negotiation and the exchange after it, and steps of 2 stay on
  // requests. Zero can mean not found because row 0 is the negotiation. A successful decode may
  // still hold a value that tests false, for a message that is not a demand.
  for (std::size_t i = 4; i < rows.size() && demand == 0; i += 2) {
    DecoderContext context;
    if (decode(rows[i].payload, Schema::din, true, context).value()) demand = i;
  }
  ASSERT_GT(demand, 0u);
  struct Case {
    const char* why;
    std::function<void(std::vector<Record>&)> edit;
  } cases[] = {
      {"a second demand loop after the first",
       [&](std::vector<Record>& r) {
         Record req = r[demand], res = r[demand + 1];
         req.us = res.us = r.back().us + 1000;
         r.push_back(req);
         r.push_back(res);
       }},
      {"no negotiation", [](std::vector<Record>& r) { r.erase(r.begin(), r.begin() + 2); }},
      {"odd count", [](std::vector<Record>& r) { r.pop_back(); }},
      {"time goes backwards", [&](std::vector<Record>& r) { r[demand + 1].us = r[demand].us - 1; }},
      {"negotiation again", [&](std::vector<Record>& r) { r[demand].payload = r[0].payload; }},
      {"trailing byte on a demand request", [&](std::vector<Record>& r) { r[demand].payload.push_back(0); }},
  };
  for (const auto& c : cases) {
    std::vector<Record> edited = rows;
    c.edit(edited);
    // captureOf numbers the edited rows afresh, so removing or lengthening a message leaves no TCP
    // gap, and each refusal is due to the messages or their times.
    EXPECT_FALSE(readSelected("", "DIN-PCAP", captureOf(edited), -1)) << c.why;
  }
  EXPECT_FALSE(readSelected("text", "DIN-PCAP", captureOf(rows), 0)) << "text with a capture read alone";
  EXPECT_FALSE(ReadStream(captureOf(rows), 1)) << "no second conversation";
  EXPECT_FALSE(ReadStream(captureOf(rows), 64));
}

TEST(ReadSelected, LoggedDemandMessagesMustDecodeExactly) {
  // A CurrentDemandReq of the BMW session; its EVTargetCurrent's Unit (4 bits from bit 143) is A.
  const Bytes request = hexBytes(
      "809a0200f37ffd9f7677acd0d100000ac04060e2010284b0f804061104e04070a8c3010400c08201680604100b4040a16a3c00");
  const std::vector<Record> rows = bmwConversation();
  std::size_t at = 0;
  while (at < rows.size() && rows[at].payload != request) ++at;
  // Also fails when the request is not found, because at then equals the row count.
  ASSERT_LT(at + 1, rows.size());
  const Bytes& response = rows[at + 1].payload;

  Session plain = sessionOf({request, response});
  auto pairs = readSelected(plain.log, "DIN", plain.capture, -1);
  ASSERT_TRUE(pairs);
  EXPECT_EQ(pairs->front().target, 11.3);

  Bytes volts = request;
  // Bit 143 is the last bit of byte 17, and the other three lead byte 18. With 0x60 they read 0
  // 011, which is 3; setting 0x80 and clearing 0x40 gives 0xA0 and 0 101, which is 5.
  volts[18] = static_cast<std::uint8_t>((volts[18] | 0x80) & ~0x40);  // Unit 3 (A) becomes 5 (V)
  ASSERT_TRUE(exi::decode(volts, exi::SchemaSet::Din)) << "still a document, only its unit differs";
  Bytes trailing = request;
  trailing.push_back(0);
  for (const Bytes& edited : {volts, trailing}) {
    // The edited bytes go into log and capture alike, so the two still agree and only the request
    // itself can cause the refusal.
    Session s = sessionOf({edited, response});
    EXPECT_FALSE(readSelected(s.log, "DIN", s.capture, -1));
  }
}

TEST(ReadSelected, ChargeLoopOfIso15118_20) {
  const Bytes scheduledReq = hexBytes("8034041ea65fc99ba76c4d8cdbfe1b6062810012006464000a02002400ca");
  const Bytes dynamicReqOtherSession = hexBytes(
      "8034043275769ec71064ac8f0cfdab706200518402002400c69021e05c08303c0400008204261d41000000800ac020400420");
  const Bytes scheduledRes = hexBytes("8038041ea65fc99ba76c4d8cebfe1b60620063e8740381fc2807c22290");
  const Bytes dynamicRes =
      hexBytes("8038041ea65fc99ba76c4d8cebfe1b60620063e8740381fc2807c22270830960104003202040f010401200");
  const auto read = [](const std::vector<Bytes>& messages) {
    Session s = sessionOf(messages, "DC_ChargeLoop", kHeaderIso20Dc);
    return readSelected(s.log, "ISO20", s.capture, -1);
  };
  auto pairs = read({scheduledReq, scheduledRes});
  ASSERT_TRUE(pairs);
  ASSERT_EQ(pairs->size(), 1u);
  const Pair& p = pairs->front();
  EXPECT_EQ(p.target, 20);
  EXPECT_EQ(p.present, 1);
  EXPECT_TRUE(p.currentLimit && p.powerLimit && p.voltageLimit);
  EXPECT_FALSE(p.dynamic || p.bpt);
  EXPECT_EQ(p.response - p.request, 2);

  // dynamicRes carries the same session ID bytes as the scheduled messages, so only the change of
  // mode can refuse this; the next case keeps the mode and changes the ID.
  EXPECT_FALSE(read({scheduledReq, scheduledRes, scheduledReq, dynamicRes})) << "scheduled, then dynamic";
  EXPECT_FALSE(read({dynamicReqOtherSession, dynamicRes})) << "SessionID changes";
  Session cut = sessionOf({scheduledReq, Bytes(scheduledRes.begin(), scheduledRes.end() - 4)}, "DC_ChargeLoop",
                          kHeaderIso20Dc);
  // sessionOf stamps both builds from the same start time, so this capture with the whole response
  // differs from the cut log only in the last 4 bytes.
  cut.capture = sessionOf({scheduledReq, scheduledRes}, "DC_ChargeLoop", kHeaderIso20Dc).capture;
  EXPECT_FALSE(readSelected(cut.log, "ISO20", cut.capture, -1)) << "a logged response cut short must not match";
}

TEST(ReadSelected, RefusedInputs) {
  const std::string log = readText(fixture("bmw-ix-din", "eventlog.html"));
  const Bytes capture = sessionCapture("bmw-ix-din");
  // The untouched input must pass first, so that each refusal below can be put down to what its
  // case changes.
  EXPECT_TRUE(readSelected(log, "DIN", capture, -1));
  struct Case {
    const char* why;
    std::string text, protocol;
    Bytes capture;
  } cases[] = {
      {"unknown protocol", log, "ISO-2", capture},
      {"protocol names are exact", log, "din", capture},
      {"no capture", log, "DIN", {}},
      {"no event log", "", "DIN", capture},
      {"text over 8 MiB", std::string((8u << 20) + 1, ' '), "DIN", capture},
      {"event log of another session", readText(fixture("citroen-ec4-din", "eventlog.html")), "DIN", capture},
      {"GB/T with a capture", "", "GBT2015", capture},
  };
  for (const auto& c : cases) {
    auto pairs = readSelected(c.text, c.protocol, c.capture, -1);
    ASSERT_FALSE(pairs) << c.why;
    EXPECT_EQ(pairs.error(), kInvalidLog) << c.why;
  }
}

TEST(ReadSelected, OneReadAtATimeAndADeadline) {
  const std::string log = readText(fixture("bmw-ix-din", "eventlog.html"));
  const Bytes capture = sessionCapture("bmw-ix-din");
  {
    // The token is held until the inner scope closes. Both readers report failure meanwhile
    // instead of waiting, which in this single thread would never end.
    auto hold = takeDecoderToken();
    ASSERT_TRUE(hold);
    EXPECT_FALSE(readSelected(log, "DIN", capture, -1));
    EXPECT_FALSE(ReadStream(capture, 0));
  }
  EXPECT_TRUE(readSelected(log, "DIN", capture, -1)) << "the token is given back";

  // A decode under a passed deadline is interrupted: an error, not "not a demand message".
  const std::vector<Record> rows = bmwConversation();
  DecoderContext late;
  late.deadline = std::chrono::steady_clock::now() - std::chrono::seconds(1);
  // Row 3 decodes without error when time allows, as the last check shows, so the failure here
  // comes from the deadline alone.
  EXPECT_FALSE(decode(rows[3].payload, Schema::din, false, late));
  DecoderContext inTime;
  EXPECT_TRUE(decode(rows[3].payload, Schema::din, false, inTime));
}

}  // namespace
}  // namespace ohmbrook::v2g
