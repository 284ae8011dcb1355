// The HTML event log of a vehicle session: one table row per exchanged message.
#pragma once

#include <string_view>
#include <vector>

#include "base/expected.h"
#include "v2g/record.h"

namespace ohmbrook::v2g {

// Which demand messages are read: CurrentDemand (DIN 70121, ISO 15118-2) or DC_ChargeLoop
// (ISO 15118-20 DC).
enum class DemandFamily { currentDemand, chargeLoop };

// The marker text that picks a demand row from the other rows of the log.
std::string_view eventLogMarker(DemandFamily family);

// One record per demand row, alternating request and response from a request, with the logged
// message's EXI bytes. Any broken demand row fails the whole reading.
base::Expected<std::vector<Record>> readEventLog(std::string_view text, DemandFamily family);

}  // namespace ohmbrook::v2g
