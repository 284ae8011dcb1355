// Limits of vehicle-side reading, each checked before the work it bounds.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>

namespace ohmbrook::v2g {

// Largest packet capture: a whole charging session with its slow-start handshakes is far less.
inline constexpr std::size_t kMaxCaptureBytes = 8u << 20;
// Largest EXI document: the biggest V2G message (certificate chains) fits with room to spare.
inline constexpr std::size_t kMaxExiBytes = 4096;
// V2GTP messages one capture may hold: an hour of demand loop at four messages a second, doubled.
inline constexpr std::size_t kMaxRecords = 30'000;
// TCP conversations one capture may hold: a bench recording of many plug-ins, not a network dump.
inline constexpr std::size_t kMaxConversations = 64;

// One event-log row: the row with its hex, Base64 and XML columns of the largest message.
inline constexpr std::size_t kMaxEventLogLine = 32'768;
// Demand rows one event log may hold: two for every demand exchange of the largest capture.
inline constexpr std::size_t kMaxEventLogRows = 20'000;
// Hex of one logged message: the 8-byte header plus the largest EXI document, two digits a byte.
inline constexpr std::size_t kMinEventLogHex = 18;
inline constexpr std::size_t kMaxEventLogHex = 2 * (8 + kMaxExiBytes);
// Row-to-packet comparisons of one alignment: enough for any real log, bounded for a hostile one.
inline constexpr std::size_t kMaxAlignComparisons = 100'000;
// Most a logged time may differ from the packet's: the logger stamps after the network stack.
inline constexpr std::int64_t kAlignSlackMS = 500;

// Decoding of one read, whatever the caller's own deadline: hostile bytes cannot hold the token.
inline constexpr std::chrono::seconds kReadDeadline{6};
// Working memory of one message's decoding (64 pages of 64 KiB).
inline constexpr std::size_t kMaxDecoderMemory = 64u << 16;
// A demand response must follow its request within this.
inline constexpr std::int64_t kMaxResponseDelayMS = 5000;
// Rows of one DIN conversation: the negotiation and two for every demand exchange of a full log.
inline constexpr std::size_t kMaxConversationRows = 20'002;
// Exponents a demand value may carry, and the largest current.
inline constexpr std::int32_t kMinCurrentExponent = -3, kMaxCurrentExponent = 3;
inline constexpr std::int32_t kMinPowerExponent = -3, kMaxPowerExponent = 6;
inline constexpr double kMaxCurrentA = 10'000;

// One GB/T CAN log line: a candump line of an 8-byte frame with a long interface name fits.
inline constexpr std::size_t kMaxGbtLine = 128;
// Demand pairs one GB/T log may hold, which bounds what the page steps through and draws.
inline constexpr std::size_t kMaxGbtPairs = 10'000;
// A CCS answers the BCL before it, and a BSM belongs to the CCS after it, within this many of
// the log's time units (50 ms of candump microseconds; SYS_MS units of the CSV export).
inline constexpr std::int64_t kGbtWindow = 50'000;

}  // namespace ohmbrook::v2g
