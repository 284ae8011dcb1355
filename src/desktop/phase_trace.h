// Three-phase RMS voltages and currents over relative time, read from a fixed CSV layout.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "base/expected.h"
#include "base/json.h"

namespace ohmbrook::desktop {

// The one header a phase CSV may have.
inline constexpr std::string_view kPhaseHeader = "time_s,U_L1_V,U_L2_V,U_L3_V,I_L1_A,I_L2_A,I_L3_A";

struct PhaseTrace {
  // time, U L1, U L2, U L3, I L1, I L2, I L3 of each data line, in file order.
  std::vector<std::array<double, 7>> samples;
  // For each channel U L1 … I L3: the position in `samples` of its first smallest and largest value.
  std::array<std::int64_t, 6> min{};
  std::array<std::int64_t, 6> max{};
};

// The whole file; any fault of layout or value fails the whole trace with "invalid analysis data".
base::Expected<PhaseTrace> readPhases(std::string_view text);

base::Json encodeValue(const PhaseTrace& trace);

}  // namespace ohmbrook::desktop
