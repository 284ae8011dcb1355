// Billed energy against the meter, and request statistics for firmware comparisons.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "base/expected.h"

namespace ohmbrook::desktop {

// Billed minus metered energy in Wh, exact to the millionth of a kWh.
base::Expected<double> energyAudit(double meteredKwh, double billedKwh);

// Requests, no reply, errors or declines, timed replies, p95 in ms (-1 without timed replies).
// A delay of -1 marks a request without reply, -2 a reply without usable time.
base::Expected<std::array<std::int64_t, 5>> firmwareStats(const std::vector<std::int64_t>& delays, std::int64_t failures);

}  // namespace ohmbrook::desktop
