// GB/T 27930-2015 DC charging from a CAN log: each battery charging demand (BCL) paired with the
// charger's next charging status (CCS), with the latest battery status (BSM) attached.
#pragma once

#include <string_view>
#include <vector>

#include "base/expected.h"
#include "v2g/pair.h"

namespace ohmbrook::v2g {

// CAN identifiers of the three frames read; every other identifier is passed over.
inline constexpr std::string_view kGbtDemandId = "181056F4";   // BCL, BMS → charger
inline constexpr std::string_view kGbtStatusId = "1812F456";   // CCS, charger → BMS
inline constexpr std::string_view kGbtBatteryId = "181356F4";  // BSM, BMS → charger

// The header line that marks the CSV export; any other first line means candump text.
inline constexpr std::string_view kGbtCsvHeader = ",,SYS_MS,MAKE_CAN_ID(HEX),DATA(HEX)";

// The pairs of a candump log (`(seconds.micros) iface ID#DATA`) or of the CSV export. Any broken
// frame among the three read fails the whole log.
base::Expected<std::vector<Pair>> readGBT(std::string_view text);

}  // namespace ohmbrook::v2g
