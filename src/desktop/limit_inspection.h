// Power samples counted against the periods of one charging schedule.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "base/expected.h"

namespace ohmbrook::desktop {

// Per period: samples, peak value (-1 without samples), samples above the limit, position of the
// peak in the sample list (-1 without samples).
using PeriodRow = std::array<double, 4>;

// `span` and `times` share one time unit, `limits` and `values` one power or current unit.
// Samples outside [0, span) are left out; anything else malformed fails with "invalid analysis data".
base::Expected<std::vector<PeriodRow>> inspectLimits(std::int64_t span, const std::vector<std::int64_t>& starts,
                                                     const std::vector<double>& limits,
                                                     const std::vector<std::int64_t>& times,
                                                     const std::vector<double>& values);

}  // namespace ohmbrook::desktop
