// The one error of vehicle-side reading: the page shows its own note for any failure.
#pragma once

namespace ohmbrook::v2g {

inline constexpr const char* kInvalidLog = "invalid or incomplete CurrentDemand log";

}  // namespace ohmbrook::v2g
