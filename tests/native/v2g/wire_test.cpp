/*
 * Checks the layer that turns the bytes of a pcap file into Records, one for each V2GTP message
 * with the wanted payload header. Files are built with Pcap and frames with ethernetFrame, and
 * some are then damaged at fixed offsets. Three outcomes are told apart: a malformed file or a
 * broken V2GTP frame fails the whole read, a packet of another kind is passed over but still
 * counted, and the rest become Records. Retransmissions are not filtered out here.
 */
#include <gtest/gtest.h>

#include "pcap_builder.h"
#include "v2g/error.h"
#include "v2g/wire.h"

namespace ohmbrook::v2g {
namespace {

using namespace testing;

const Bytes kExi(20, 0x42);

TEST(Wire, ReadsEveryMessageOfTheRecordedSessions) {
  // The recorder of this session stopped in the middle of the last packet record (23 of its 96
  // bytes are in the file): refused as it is, read once the cut record is dropped.
  EXPECT_FALSE(wire(readFile(fixture("byd-atto3-iso2-dc", "ethernet-traffic.dump")), kHeaderDinIso2));
  std::size_t total = 0;
  for (const char* session : kSessions) {
    auto records = wire(sessionCapture(session), kHeaderDinIso2);
    ASSERT_TRUE(records) << session;
    ASSERT_FALSE(records->empty()) << session;
    // line is the packet's number in the file, and packets passed over use up numbers too, so it
    // rises strictly but not necessarily by one.
    for (std::size_t i = 1; i < records->size(); ++i) EXPECT_GT((*records)[i].line, (*records)[i - 1].line) << session;
    total += records->size();
    // None of these sessions speaks ISO 15118-20.
    EXPECT_TRUE(wire(sessionCapture(session), kHeaderIso20Dc)->empty()) << session;
  }
  EXPECT_EQ(total, 988u) << "986 messages and two TCP retransmissions";
}

TEST(Wire, RecordFieldsComeFromThePacket) {
  Pcap pcap;
  pcap.packet(Bytes(60, 0), 5);  // not IPv6: counted, passed over
  pcap.packet(ethernetFrame(kCar, kStation, 0xFFFFFFF0, v2gtp(kExi), 8), 1'700'000'123'456'789);
  auto records = wire(pcap.bytes, kHeaderDinIso2);
  ASSERT_TRUE(records);
  ASSERT_EQ(records->size(), 1u);
  const Record& r = records->front();
  EXPECT_EQ(r.line, 2);
  EXPECT_EQ(r.seq, 0xFFFFFFF0u);
  EXPECT_EQ(r.us, 1'700'000'123'456'789);
  // Cut, not rounded: rounding the remaining 789 µs would give 457 at the end.
  EXPECT_EQ(r.ms, 1'700'000'123'456);
  EXPECT_EQ(r.src, kCar);
  EXPECT_EQ(r.dst, kStation);
  EXPECT_EQ(r.payload, kExi) << "TCP options skipped by the data offset, V2GTP header dropped";
}

// A classic pcap header with `magic` and link type, then one message.
Bytes withHeader(std::uint32_t magic, std::uint32_t link) {
  Pcap pcap(link, magic);
  pcap.message(kCar, kStation, 1, kExi, 1'000'000);
  return pcap.bytes;
}

TEST(Wire, RefusesFilesThatAreNotLittleEndianMicrosecondEthernetPcap) {
  Bytes pcapng = {0x0A, 0x0D, 0x0D, 0x0A, 28, 0, 0, 0, 0x4D, 0x3C, 0x2B, 0x1A, 1, 0, 0, 0,
                  0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 28, 0, 0, 0};
  Bytes bigEndian = withHeader(0xA1B2C3D4, 1);
  // Only the magic number is turned round; the other header fields keep their byte order.
  std::swap(bigEndian[0], bigEndian[3]);
  std::swap(bigEndian[1], bigEndian[2]);
  Bytes cutHeader = withHeader(0xA1B2C3D4, 1);
  cutHeader.resize(cutHeader.size() - 30);  // last record cut in the middle
  Bytes strayTail = withHeader(0xA1B2C3D4, 1);
  strayTail.insert(strayTail.end(), 10, 0);
  Bytes zeroLength = Pcap().bytes;
  putLe32(zeroLength, 1), putLe32(zeroLength, 0), putLe32(zeroLength, 0), putLe32(zeroLength, 0);
  Bytes badMicros = Pcap().bytes;
  // A record header holds seconds, microseconds, included length and original length. The
  // microseconds are one past the range 0 to 999,999, and the byte appended below meets the
  // included length of 1, so nothing else is wrong.
  putLe32(badMicros, 1), putLe32(badMicros, 1'000'000), putLe32(badMicros, 1), putLe32(badMicros, 1);
  badMicros.push_back(0);
  Bytes short23 = Pcap().bytes;
  short23.pop_back();
  Bytes tooLarge = Pcap().packet(Bytes(8u << 20, 0), 0).bytes;

  struct Case {
    const char* why;
    Bytes file;
  } cases[] = {
      {"pcapng", pcapng},
      {"big-endian pcap", bigEndian},
      {"nanosecond pcap", withHeader(0xA1B23C4D, 1)},
      {"link type 113 (Linux cooked)", withHeader(0xA1B2C3D4, 113)},
      {"23 bytes", short23},
      {"last record cut short", cutHeader},
      {"bytes after the last record", strayTail},
      {"included length 0", zeroLength},
      {"microseconds 1000000", badMicros},
      {"over 8 MiB", tooLarge},
  };
  for (const auto& c : cases) {
    auto records = wire(c.file, kHeaderDinIso2);
    ASSERT_FALSE(records) << c.why;
    EXPECT_EQ(records.error(), kInvalidLog) << c.why;
  }
  // No records is a valid result at this level; Streams is what refuses a capture without V2GTP
  // traffic.
  EXPECT_TRUE(wire(Pcap().bytes, kHeaderDinIso2)) << "24-byte header alone: no records";
  EXPECT_TRUE(wire(withHeader(0xA1B2C3D4, 1), kHeaderDinIso2)->size() == 1);
}

TEST(Wire, BrokenCandidatesFailOthersArePassedOver) {
  // Ethernet takes 14 bytes, IPv6 40 and TCP 20, so in this frame the V2GTP header fills offsets
  // 74 to 81 and the EXI starts at 82.
  const Bytes good = ethernetFrame(kCar, kStation, 1, v2gtp(kExi));
  auto patched = [&](std::size_t at, std::uint8_t value) {
    Bytes f = good;
    f[at] = value;
    return f;
  };
  Bytes cut = good;
  cut.resize(cut.size() - 1);  // IPv6 length claims one byte more than was captured
  // Low byte of the V2GTP length, which now says 21 while 20 bytes follow.
  Bytes lengthMismatch = patched(54 + 20 + 7, 21);
  Bytes headerOnly = ethernetFrame(kCar, kStation, 1, v2gtp({}));
  headerOnly.resize(82, 0);  // long enough to be looked at, but IPv6 length leaves no EXI
  // The IPv6 length of 28 is the TCP header's 20 plus the V2GTP header's 8, so nothing is left for
  // EXI.
  headerOnly[19] = 28;
  Bytes vlan = good;
  vlan[12] = 0x81, vlan[13] = 0x00;
  Bytes udp = patched(20, 17);
  Bytes otherType = patched(54 + 20 + 3, 0x02);
  // The high half of byte 66 is the TCP data offset in 4-byte words; 4 would mean 16 bytes, under
  // the 20-byte minimum.
  Bytes shortOffset = patched(66, 0x40);

  struct Case {
    const char* why;
    Bytes frame;
    bool fails;
  } cases[] = {
      {"cut short", cut, true},
      {"V2GTP length disagrees with IPv6 length", lengthMismatch, true},
      {"no EXI document", headerOnly, true},
      {"EXI of 4096 bytes", ethernetFrame(kCar, kStation, 1, v2gtp(Bytes(4096, 1))), false},
      {"EXI of 4097 bytes", ethernetFrame(kCar, kStation, 1, v2gtp(Bytes(4097, 1))), true},
      {"VLAN tag", vlan, false},
      {"UDP", udp, false},
      {"other payload type", otherType, false},
      {"TCP data offset 4", shortOffset, false},
      {"81 bytes", Bytes(good.begin(), good.begin() + 81), false},
  };
  for (const auto& c : cases) {
    auto records = wire(Pcap().packet(c.frame, 0).bytes, kHeaderDinIso2);
    if (c.fails) {
      EXPECT_FALSE(records) << c.why;
    } else {
      ASSERT_TRUE(records) << c.why;
      // The label decides the expected count: among the cases that do not fail, one starting with
      // "EXI of" wants a record and the others want none. Rewording a label can change what is
      // checked.
      bool passedOver = std::string(c.why).rfind("EXI of", 0) != 0;
      EXPECT_EQ(records->size(), passedOver ? 0u : 1u) << c.why;
    }
  }
}

TEST(Wire, AtMost30000Messages) {
  Pcap pcap;
  // The frames are the same down to the sequence number, and each still counts toward the limit.
  const Bytes frame = ethernetFrame(kCar, kStation, 1, v2gtp(Bytes(1, 0)));
  for (int i = 0; i < 30000; ++i) pcap.packet(frame, i);
  EXPECT_EQ(wire(pcap.bytes, kHeaderDinIso2)->size(), 30000u);
  pcap.packet(frame, 30000);
  // One message too many fails the read; the result is not cut to the first 30000.
  EXPECT_FALSE(wire(pcap.bytes, kHeaderDinIso2));
}

}  // namespace
}  // namespace ohmbrook::v2g
