// The reading entry of every vehicle-side input: demand pairs from a capture and its event log.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "base/expected.h"
#include "v2g/pair.h"

namespace ohmbrook::v2g {

// Protocol "DIN", "ISO2" or "ISO20": the event log's demand rows, with the bytes of the packets
// they match in the capture. "DIN-PCAP": the capture alone (empty text), conversation `index`, or
// all of it as one conversation for −1. Under the decoder token, bounded to 6 s of decoding.
base::Expected<std::vector<Pair>> readSelected(std::string_view text, std::string_view protocol,
                                               std::span<const std::uint8_t> capture, std::int64_t index);

// The demand pairs of conversation `index` (0…63) of a DIN capture read alone.
base::Expected<std::vector<Pair>> ReadStream(std::span<const std::uint8_t> capture, std::int64_t index);

}  // namespace ohmbrook::v2g
