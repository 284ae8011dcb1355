// One run's record: its public part, its recording and the counters its health comes from.
// Every field is guarded by the hub's lock.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "base/context.h"
#include "base/rfc3339.h"
#include "live/status_records.h"

namespace ohmbrook::live {

struct Capture {
  std::int64_t events = 0;
  std::int64_t securityEvents = 0;
  std::int64_t resultErrors = 0;
  std::string contract;
  std::optional<base::Nanos> beat;
  bool established = false;
  std::map<std::pair<std::int64_t, std::int64_t>, Port> ports;  // by (EVSE, connector)
  Run run;
  std::string buf;
};

// Admitted and not yet ended: the run holds its station ID.
inline bool activeRun(const Run& run) { return run.state == "Connected" || run.state == "Connecting"; }

inline constexpr std::size_t maxLines = 10000;
inline constexpr std::size_t maxLineBytes = 65536;
inline constexpr std::size_t maxRecordingBytes = 2'097'152;
inline constexpr std::size_t maxRecent = 12;
inline constexpr std::size_t maxPorts = 128;

}  // namespace ohmbrook::live
