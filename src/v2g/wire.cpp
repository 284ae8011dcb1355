/*
 * Walks a pcap file packet by packet and copies out the EXI payload of each V2GTP message with the
 * wanted header. A packet that does not look like such a message is skipped, but once the header
 * matches, any inconsistency in its lengths fails the read. Each length is checked before the
 * bytes it covers are touched.
 */
#include "v2g/wire.h"

#include "v2g/error.h"
#include "v2g/limits.h"

namespace ohmbrook::v2g {

namespace {

constexpr std::size_t kFileHeader = 24;
constexpr std::size_t kPacketHeader = 16;
constexpr std::uint32_t kPcapMagic = 0xA1B2C3D4;  // microsecond timestamps
constexpr std::uint32_t kLinkEthernet = 1;
// Offsets into the Ethernet frame of an IPv6 packet without VLAN tag or extension headers.
constexpr std::size_t kEtherType = 12;
constexpr std::size_t kIpPayloadLength = 18;
constexpr std::size_t kIpNextHeader = 20;
constexpr std::size_t kIpSource = 22;
constexpr std::size_t kIpDestination = 38;
constexpr std::size_t kTcp = 54;
constexpr std::size_t kV2gtpHeader = 8;

// The pcap headers are read little-endian, while the network fields inside the packets are
// big-endian and go through the two readers below.
std::uint32_t le32(const std::uint8_t* p) {
  return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24;
}
std::uint32_t be32(const std::uint8_t* p) {
  return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | std::uint32_t{p[3]};
}
std::uint32_t be16(const std::uint8_t* p) { return std::uint32_t{p[0]} << 8 | std::uint32_t{p[1]}; }

Endpoint endpointAt(const std::uint8_t* packet, std::size_t address, std::size_t port) {
  Endpoint e{};
  for (std::size_t i = 0; i < 16; ++i) e[i] = packet[address + i];
  e[16] = packet[port];
  e[17] = packet[port + 1];
  return e;
}

}  // namespace

base::Expected<std::vector<Record>> wire(std::span<const std::uint8_t> capture, std::uint32_t header) {
  const auto fail = [] { return base::unexpected(kInvalidLog); };
  if (capture.size() < kFileHeader || capture.size() > kMaxCaptureBytes) return fail();
  const std::uint8_t* file = capture.data();
  if (le32(file) != kPcapMagic || le32(file + 20) != kLinkEthernet) return fail();

  std::vector<Record> records;
  std::size_t at = kFileHeader;
  std::int64_t packetNumber = 0;
  while (at < capture.size()) {
    // Comparing against the bytes left, rather than adding to the position, cannot overflow; the
    // position never passes the end.
    if (capture.size() - at < kPacketHeader) return fail();
    const std::uint32_t seconds = le32(file + at);
    const std::uint32_t micros = le32(file + at + 4);
    const std::size_t included = le32(file + at + 8);
    at += kPacketHeader;
    if (included == 0 || included > capture.size() - at || micros > 999'999) return fail();
    const std::uint8_t* p = file + at;
    at += included;
    // Counted before any skip, so numbers match the packet's place in the file, from 1.
    ++packetNumber;

    // The smallest candidate has 54 bytes before TCP, 20 of TCP header and 8 of V2GTP header,
    // which makes 82.
    if (included <= 81 || p[kEtherType] != 0x86 || p[kEtherType + 1] != 0xDD || p[kIpNextHeader] != 6) continue;
    const std::size_t dataOffset = p[kTcp + 12] >> 4;
    if (dataOffset < 5) continue;
    // The data offset counts 32-bit words, so 5 means a 20-byte TCP header.
    const std::size_t h = 4 * dataOffset;
    // TCP options lengthen the header, so the size is tested again with its real length: 62 is the
    // 54 bytes before TCP plus the 8 of V2GTP.
    if (included < h + 62 || be32(p + kTcp + h) != header) continue;

    const std::size_t ipPayload = be16(p + kIpPayloadLength);
    if (included < ipPayload + kTcp) return fail();  // cut short by the capture's snap length
    if (ipPayload <= h + kV2gtpHeader) return fail();
    // The IP length is used instead of the frame length, which may include padding. An IP payload
    // of 62 with a 20-byte TCP header leaves a 42-byte message, of which 34 are EXI.
    const std::size_t message = ipPayload - h;
    if (message > kV2gtpHeader + kMaxExiBytes) return fail();
    // The message must fill its segment exactly, so one split over segments or sharing one is
    // refused.
    if (be32(p + kTcp + h + 4) != message - kV2gtpHeader) return fail();
    if (records.size() >= kMaxRecords) return fail();

    Record r;
    r.seq = be32(p + kTcp + 4);
    r.us = std::int64_t{seconds} * 1'000'000 + micros;
    r.ms = std::int64_t{seconds} * 1000 + micros / 1000;
    r.line = packetNumber;
    r.src = endpointAt(p, kIpSource, kTcp);
    r.dst = endpointAt(p, kIpDestination, kTcp + 2);
    const std::uint8_t* exi = p + kTcp + h + kV2gtpHeader;
    r.payload.assign(exi, exi + (message - kV2gtpHeader));
    records.push_back(std::move(r));
  }
  return records;
}

}  // namespace ohmbrook::v2g
