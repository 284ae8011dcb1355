// Event-log rows matched to their packets, which carry the bytes the logger may have mangled.
#pragma once

#include <vector>

#include "base/expected.h"
#include "v2g/record.h"

namespace ohmbrook::v2g {

// The event records with the payloads of the capture records they match at the one offset where
// all of them match (direction, order, time within 500 ms, bytes). No such offset, or a second
// one, fails.
base::Expected<std::vector<Record>> align(std::vector<Record> events, const std::vector<Record>& captured);

}  // namespace ohmbrook::v2g
