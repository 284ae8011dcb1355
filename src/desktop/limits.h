// Limits of the native service, each checked before any work.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ohmbrook::desktop {

// Nesting of one bridge request: the deepest argument the page sends (lab settings in a list in
// the envelope) is three levels; anything far deeper is not from the page.
inline constexpr std::size_t kBridgeDepth = 64;

// Largest energy reading an audit accepts, in kWh: far above any station's lifetime meter.
inline constexpr double kMaxKwh = 1'000'000'000;

// Requests one firmware comparison takes: the 20,000 lines of the largest capture.
inline constexpr std::size_t kMaxDelays = 20'000;

// Bridge calls served at once per shell; more wait for a free worker.
inline constexpr std::size_t kBridgeWorkers = 16;

// Entries of one findings report: two findings for every line of the largest capture.
inline constexpr std::size_t kMaxReportEntries = 40'000;

// Line numbers a report may name, and the most messages it may count: the largest capture.
inline constexpr std::int64_t kMaxReportLine = 20'000;

// Finding rows on one report page: what fits between the column heads and the footer rule.
inline constexpr std::size_t kReportRowsPerPage = 19;

}  // namespace ohmbrook::desktop
