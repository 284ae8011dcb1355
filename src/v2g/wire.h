// Classic pcap (little-endian, microseconds, Ethernet) to V2GTP message records.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "base/expected.h"
#include "v2g/record.h"

namespace ohmbrook::v2g {

// One record per V2GTP message with the given header, in capture order; packets that are not
// such messages are passed over but counted in the packet numbers. A file of another format, a
// broken packet record or a broken candidate fails the whole read.
base::Expected<std::vector<Record>> wire(std::span<const std::uint8_t> capture, std::uint32_t header);

}  // namespace ohmbrook::v2g
