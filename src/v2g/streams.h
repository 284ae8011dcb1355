// TCP conversations of a packet capture, each checked before the user picks one to decode.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "base/expected.h"
#include "base/json.h"
#include "v2g/record.h"

namespace ohmbrook::v2g {

// Summary of one conversation, as the page lists it.
struct Stream {
  std::int64_t first = 0;     // packet number of its first V2GTP packet
  std::int64_t last = 0;      // and of its last
  std::int64_t messages = 0;  // distinct messages
  std::int64_t repeats = 0;   // TCP retransmissions with identical bytes
  std::int64_t spanMS = 0;    // 0 when the status is "clock" or "conflict"
  std::string status;         // empty, "clock", "conflict", "negotiation" or "incomplete"
};

base::Json encodeValue(const Stream& stream);

struct Conversation {
  Stream stream;
  std::vector<Record> rows;  // distinct messages in capture order
  std::int64_t lastUS = 0;   // capture time of the latest packet seen
};

// Groups records by conversation in order of first appearance and checks each one. Fails on more
// than 64 conversations, on an endpoint talking to itself and on no conversation at all.
base::Expected<std::vector<Conversation>> splitStreams(std::vector<Record> records);

// The conversations of a DIN or ISO 15118-2 capture, under the decoder token (refused at once
// when another vehicle-side read holds it).
base::Expected<std::vector<Stream>> Streams(std::span<const std::uint8_t> capture);

}  // namespace ohmbrook::v2g
