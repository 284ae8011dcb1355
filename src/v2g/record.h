// One V2GTP message as read from a packet capture or an event log.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace ohmbrook::v2g {

// IPv6 address and TCP port exactly as they stand in the packet; compared byte for byte.
using Endpoint = std::array<std::uint8_t, 18>;
using Bytes = std::vector<std::uint8_t>;

// One direction of a conversation.
struct Route {
  Endpoint a;  // sender
  Endpoint b;  // receiver
  auto operator<=>(const Route&) const = default;
};

// Identity of one TCP segment.
struct Segment {
  Route flow;
  std::uint32_t seq = 0;
  auto operator<=>(const Segment&) const = default;
};

struct Record {
  std::uint32_t seq = 0;  // TCP sequence number (packet capture only)
  std::int64_t us = 0;    // capture time, Unix microseconds (packet capture only)
  bool exact = false;     // must equal the captured bytes (ISO 15118-20 event-log rows)
  Endpoint src{};         // packet capture only
  Endpoint dst{};
  std::int64_t ms = 0;    // Unix milliseconds when read; relative after DIN selection
  Bytes payload;          // the EXI document, without the 8-byte V2GTP header
  std::int64_t line = 0;  // packet number or event-log line, from 1
  bool req = false;
};

// V2GTP headers (version, inverse version, payload type) of the traffic read.
inline constexpr std::uint32_t kHeaderDinIso2 = 0x01FE8001;
inline constexpr std::uint32_t kHeaderIso20Dc = 0x01FE8004;

}  // namespace ohmbrook::v2g
