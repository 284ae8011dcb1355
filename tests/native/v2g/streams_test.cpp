/*
 * Checks how a capture is split into conversations and how each is summed up: its messages,
 * retransmissions, time span, packet range and one status. An empty status means a complete DIN
 * conversation in order; otherwise it names what is wrong. Built captures get hand-set sequence
 * numbers and go to Streams directly, or through onlyStream when one conversation is expected.
 * Faults inside a conversation come back as its status, while a capture that cannot be used at all
 * is refused with an error, as is a read made while the decoder token is held.
 */
#include <gtest/gtest.h>

#include <functional>

#include "pcap_builder.h"
#include "v2g/decoder_token.h"
#include "v2g/error.h"
#include "v2g/streams.h"
#include "v2g/wire.h"

namespace ohmbrook::v2g {
namespace {

using namespace testing;

// Filler, not a real document: a conversation made of it still gets the empty status, so only the
// negotiation needs genuine bytes. With the 8-byte header each such message takes 28 sequence
// numbers.
const Bytes kExi(20, 0x11);
constexpr std::int64_t kStart = 1'700'000'000'000'000;

// The conversation of a built capture; asserts there is exactly one.
Stream onlyStream(const Pcap& pcap) {
  auto streams = Streams(pcap.bytes);
  // EXPECT and not ASSERT, because ASSERT works only in a function that returns void. The early
  // return keeps a failed result from being dereferenced.
  EXPECT_TRUE(streams);
  if (!streams) return {};
  EXPECT_EQ(streams->size(), 1u);
  return streams->front();
}

TEST(Streams, RecordedSessions) {
  struct Case {
    const char* session;
    std::size_t conversations;
    const char* status;  // of the first conversation
  } cases[] = {
      {"bmw-ix-din", 1, ""},
      // DIN sessions of cars that offer ISO 15118-2 as well: not the DIN-only negotiation.
      {"citroen-ec4-din", 1, "negotiation"},
      {"opel-mokka-din-failure", 1, "negotiation"},
      // ISO 15118-2 sessions.
      {"bmw-ix-din-soc-stop", 1, "negotiation"},
      {"byd-atto3-iso2-dc", 1, "negotiation"},
      {"mercedes-eqe-iso2-dc", 1, "negotiation"},
  };
  std::int64_t messages = 0, repeats = 0;
  for (const auto& c : cases) {
    auto streams = Streams(sessionCapture(c.session));
    ASSERT_TRUE(streams) << c.session;
    ASSERT_EQ(streams->size(), c.conversations) << c.session;
    EXPECT_EQ(streams->front().status, c.status) << c.session;
    for (const Stream& s : *streams) messages += s.messages, repeats += s.repeats;
  }
  // A retransmission is counted in repeats and not in messages.
  EXPECT_EQ(messages, 986);
  EXPECT_EQ(repeats, 2);
}

TEST(Streams, ChecksOfOneConversation) {
  // Each case edits the packets of a good conversation: negotiation and two exchanges.
  struct Case {
    const char* why;
    std::function<void(Pcap&)> build;
    std::string status;
    std::int64_t messages;
    std::int64_t repeats;
  };
  auto send = [](Pcap& p, bool fromCar, std::uint32_t seq, const Bytes& exi, std::int64_t us) {
    p.message(fromCar ? kCar : kStation, fromCar ? kStation : kCar, seq, exi, us);
  };
  const auto negotiate = [&](Pcap& p) {
    send(p, true, 1000, kDinNegotiationReq, kStart);
    send(p, false, 9000, kDinNegotiationRes, kStart + 1);
  };
  // Sequence numbers after the negotiation.
  const std::uint32_t car2 = 1000 + 34 + 8, station2 = 9000 + 4 + 8, car3 = car2 + 28, station3 = station2 + 28;
  // The sequence numbers work out as car2 1042, station2 9012, car3 1070 and station3 9040. Cases
  // that change only content or time keep to them, or a gap would add a fault of its own.
  const std::vector<Case> cases = {
      {"good", [&](Pcap& p) { negotiate(p), send(p, true, car2, kExi, kStart + 2000), send(p, false, station2, kExi, kStart + 5000); },
       "", 4, 0},
      {"retransmission counts once",
       [&](Pcap& p) {
         negotiate(p), send(p, true, car2, kExi, kStart + 2000), send(p, true, car2, kExi, kStart + 3000);
         send(p, false, station2, kExi, kStart + 5000);
       },
       "", 4, 1},
      {"same segment, other bytes",
       [&](Pcap& p) {
         // The second packet counts neither as a message nor as a repeat, so the totals stay 4 and
         // 0.
         negotiate(p), send(p, true, car2, kExi, kStart + 2000), send(p, true, car2, Bytes(20, 0x12), kStart + 3000);
         send(p, false, station2, kExi, kStart + 5000);
       },
       "conflict", 4, 0},
      {"time goes backwards",
       [&](Pcap& p) { negotiate(p), send(p, true, car2, kExi, kStart + 2000), send(p, false, station2, kExi, kStart); }, "clock",
       4, 0},
      {"conflict outranks an earlier clock",
       [&](Pcap& p) {
         // The car's packet at kStart is 1 µs older than the negotiation response, so the clock
         // fault comes first and the later conflict has to replace it.
         negotiate(p), send(p, true, car2, kExi, kStart), send(p, true, car2, Bytes(20, 0x12), kStart + 3000);
         send(p, false, station2, kExi, kStart + 5000);
       },
       "conflict", 4, 0},
      {"clock does not replace conflict",
       [&](Pcap& p) {
         // Here the conflict comes first and the station's packet at kStart brings the clock fault
         // after it; the status must not change.
         negotiate(p), send(p, true, car2, kExi, kStart + 2000), send(p, true, car2, Bytes(20, 0x12), kStart + 3000);
         send(p, false, station2, kExi, kStart);
       },
       "conflict", 4, 0},
      {"ISO 15118-2 negotiation",
       [&](Pcap& p) {
         // This request is also 34 bytes long, so 1042 still follows without a gap and only its
         // content can fail.
         send(p, true, 1000, Bytes(34, 0x80), kStart), send(p, false, 9000, kDinNegotiationRes, kStart + 1);
         send(p, true, 1042, kExi, kStart + 2), send(p, false, station2, kExi, kStart + 3);
       },
       "negotiation", 4, 0},
      {"response other than DIN accepted",
       [&](Pcap& p) {
         send(p, true, 1000, kDinNegotiationReq, kStart), send(p, false, 9000, Bytes{0x80, 0x40, 0x00, 0x44}, kStart + 1);
         send(p, true, car2, kExi, kStart + 2), send(p, false, station2, kExi, kStart + 3);
       },
       "negotiation", 4, 0},
      {"one message", [&](Pcap& p) { send(p, true, 1000, kDinNegotiationReq, kStart); }, "negotiation", 1, 0},
      {"stops after the negotiation", negotiate, "incomplete", 2, 0},
      {"odd count", [&](Pcap& p) { negotiate(p), send(p, true, car2, kExi, kStart + 2000); }, "incomplete", 3, 0},
      {"same sender twice",
       [&](Pcap& p) { negotiate(p), send(p, true, car2, kExi, kStart + 2), send(p, true, car3, kExi, kStart + 3); }, "incomplete",
       4, 0},
      {"lost segment",
       [&](Pcap& p) { negotiate(p), send(p, true, car2 + 1, kExi, kStart + 2), send(p, false, station2, kExi, kStart + 3); },
       "incomplete", 4, 0},
      {"two messages in one exchange's place",
       [&](Pcap& p) {
         negotiate(p), send(p, true, car2, kExi, kStart + 2), send(p, false, station2, kExi, kStart + 3);
         // station3 + 28 is 9068, one message beyond the 9040 that would come next, so the
         // station's stream has a hole.
         send(p, true, car3, kExi, kStart + 4), send(p, false, station3 + 28, kExi, kStart + 5);
       },
       "incomplete", 6, 0},
  };
  for (const auto& c : cases) {
    Pcap pcap;
    c.build(pcap);
    Stream s = onlyStream(pcap);
    EXPECT_EQ(s.status, c.status) << c.why;
    EXPECT_EQ(s.messages, c.messages) << c.why;
    EXPECT_EQ(s.repeats, c.repeats) << c.why;
    // Some of these captures cover 5 ms, yet no span is reported once the times or the bytes
    // contradict each other.
    if (c.status == "clock" || c.status == "conflict") {
      EXPECT_EQ(s.spanMS, 0) << c.why;
    }
  }
}

TEST(Streams, SequenceNumbersWrapAndSpanCountsTheLatestPacket) {
  Pcap pcap;
  pcap.message(kCar, kStation, 0xFFFFFFF0, kDinNegotiationReq, kStart);
  pcap.message(kStation, kCar, 7, kDinNegotiationRes, kStart + 10'000);
  // The first message takes 34 + 8 = 42 numbers, and 4294967280 + 42 wraps to 26 in 32 bits. A
  // comparison that ignored the wrap would see a jump backwards.
  pcap.message(kCar, kStation, 0xFFFFFFF0 + 42, kExi, kStart + 20'000);
  pcap.message(kStation, kCar, 19, kExi, kStart + 30'999);
  pcap.message(kStation, kCar, 19, kExi, kStart + 2'000'500);  // retransmitted late
  Stream s = onlyStream(pcap);
  EXPECT_EQ(s.status, "");
  // 2,000,500 µs after the first packet is cut to 2000 ms. Without the late retransmission the
  // span would be 30 ms.
  EXPECT_EQ(s.spanMS, 2000);
  EXPECT_EQ(s.repeats, 1);
}

TEST(Streams, ConversationsInOrderOfFirstAppearance) {
  const Endpoint otherCar = endpoint(3, 50001);
  Pcap pcap;
  pcap.packet(Bytes(60, 0), kStart);  // ARP and the like count as packets
  pcap.message(kCar, kStation, 1000, kDinNegotiationReq, kStart);
  pcap.message(otherCar, kStation, 5, kDinNegotiationReq, kStart + 1);
  pcap.message(kStation, kCar, 9000, kDinNegotiationRes, kStart + 2);
  auto streams = Streams(pcap.bytes);
  ASSERT_TRUE(streams);
  ASSERT_EQ(streams->size(), 2u);
  // Packet numbers start at 1 and include the packet that is not V2G traffic. The two
  // conversations interleave, so the first runs from 2 to 4 although 3 belongs to the other.
  EXPECT_EQ(streams->at(0).first, 2);
  EXPECT_EQ(streams->at(0).last, 4);
  EXPECT_EQ(streams->at(0).messages, 2);
  EXPECT_EQ(streams->at(1).first, 3);
  EXPECT_EQ(streams->at(1).last, 3);
  EXPECT_EQ(encodeValue(streams->at(0)).dump(),
            R"({"first":2,"last":4,"messages":2,"repeats":0,"spanMS":0,"status":"incomplete"})");
}

TEST(Streams, Refusals) {
  Pcap sixtyFour, sixtyFive;
  // A new source endpoint per host makes a new conversation each time, so the two captures lie on
  // either side of the limit.
  for (std::uint8_t host = 1; host <= 65; ++host) {
    if (host <= 64) sixtyFour.message(endpoint(host, 50000), kStation, 1, kExi, kStart);
    sixtyFive.message(endpoint(host, 50000), kStation, 1, kExi, kStart);
  }
  EXPECT_EQ(Streams(sixtyFour.bytes)->size(), 64u);
  struct Case {
    const char* why;
    Bytes capture;
  } cases[] = {
      {"65 conversations", sixtyFive.bytes},
      {"endpoint to itself", Pcap().message(kCar, kCar, 1, kExi, kStart).bytes},
      {"no V2GTP traffic", Pcap().packet(Bytes(100, 0), kStart).bytes},
      {"not a capture", Bytes(100, 0)},
  };
  for (const auto& c : cases) {
    auto streams = Streams(c.capture);
    ASSERT_FALSE(streams) << c.why;
    EXPECT_EQ(streams.error(), kInvalidLog) << c.why;
  }
}

TEST(Streams, RefusedAtOnceWhileAnotherReadHoldsTheToken) {
  const Pcap pcap = conversation(2);
  {
    auto hold = takeDecoderToken();
    ASSERT_TRUE(hold);
    // Even the thread that holds the token gets a refusal at once, where waiting would never end.
    EXPECT_FALSE(takeDecoderToken());
    EXPECT_FALSE(Streams(pcap.bytes));
  }
  EXPECT_TRUE(Streams(pcap.bytes)) << "given back when the hold ends";
}

}  // namespace
}  // namespace ohmbrook::v2g
