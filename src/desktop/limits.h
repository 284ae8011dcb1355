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

// Station archives. The scan holds one line at a time and the report; these bound both.
// Largest archive file: a month of a busy site fits, and the scan stays within seconds.
inline constexpr std::size_t kArchiveMaxBytes = 64u << 20;
// Lines of one archive that may hold a frame; blank lines beyond it are allowed.
inline constexpr std::size_t kArchiveMaxLines = 250'000;
// Bytes of one archive line before its line feed: a 64 KiB frame plus its station prefix slack.
inline constexpr std::size_t kArchiveMaxLineBytes = 65'537;
// Bytes the scan asks of its reader at a time: large enough that reading stays a small part.
inline constexpr std::size_t kArchiveReadChunk = 256u << 10;
// Bytes of a station name: longer is not a name but a mangled line.
inline constexpr std::size_t kArchiveMaxStationName = 128;
// Distinct stations of one archive: the labels S01 to S128 the archive view shows.
inline constexpr std::size_t kArchiveMaxStations = 128;
// Sessions of one archive: bounds the report the page receives and the frames kept for it.
inline constexpr std::size_t kArchiveMaxSessions = 5'000;
// Bytes of a message id, as OCPP-J allows.
inline constexpr std::size_t kArchiveMaxMessageId = 36;
// Frames and bytes of one session handed to the page: a capture the inspector accepts.
inline constexpr std::size_t kArchiveReadFrames = 20'000;
inline constexpr std::size_t kArchiveReadBytes = 8u << 20;
// Longest charging schedule that yields a limit: one year of 365 days, in seconds.
inline constexpr std::int64_t kArchiveMaxScheduleSeconds = 31'536'000;
// Largest power sample taken, in W: above any charger; beyond it a reading is a fault.
inline constexpr double kArchiveMaxWatts = 100'000'000;

// Charging-limit inspection. Periods of one schedule and power samples of one window: the lines
// of the largest capture bound both.
inline constexpr std::size_t kLimitMaxPeriods = 20'000;
inline constexpr std::size_t kLimitMaxSamples = 20'000;
// Largest limit or sample, in the schedule's unit (W or A): far above any charger.
inline constexpr double kLimitMaxValue = 1'000'000'000;

// Phase traces. A CSV the page may hand over whole, as a capture.
inline constexpr std::size_t kPhaseMaxBytes = 8u << 20;
// Seven decimals and six commas fit many times over; a longer line is not a data line.
inline constexpr std::size_t kPhaseMaxLineBytes = 256;
// Samples of one trace: enough for hours at a few per second, and a chart that stays responsive.
inline constexpr std::size_t kPhaseMaxSamples = 50'000;
// Largest magnitude of a time (s), voltage (V) or current (A): beyond it a value is a fault.
inline constexpr double kPhaseMaxValue = 1'000'000'000;

}  // namespace ohmbrook::desktop

// Timeline and shared summaries.
namespace ohmbrook::desktop {
// Capture after a request that must follow before a missing reply counts as missing: the slow-reply mark.
inline constexpr std::int64_t kIncidentCoverageMs = 5'000;
// Largest summary text taken: 20,000 events with all their findings fit several times over.
inline constexpr std::size_t kMaxSummaryBytes = 16u << 20;
// Events of one summary, and the lines they may name: one per frame of the largest capture.
inline constexpr std::size_t kMaxSummaryEvents = 20'000;
inline constexpr std::int64_t kMaxSummaryLine = 20'000;
// Findings of one event: the finding table holds twelve names.
inline constexpr std::size_t kMaxSummaryIssues = 12;
// Base64 text of one vehicle-side capture handed over by the page, and the bytes it may carry.
inline constexpr std::size_t kVehicleCaptureMaxBase64 = 12u << 20;
inline constexpr std::size_t kVehicleCaptureMaxBytes = 8u << 20;

}  // namespace ohmbrook::desktop
