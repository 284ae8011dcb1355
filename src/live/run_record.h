// The hub's record of one run: what every status shows, what its health comes from, and its
// recording. Every field is guarded by the hub's lock.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "base/rfc3339.h"
#include "live/status_records.h"

namespace ohmbrook::live {

struct RunRecord {
  Run run;  // the part every status shows
  EventCounts counts;
  std::string contract;
  std::optional<base::Nanos> beat;  // the latest Heartbeat
  bool established = false;         // reached "Connected" once
  std::map<std::pair<std::int64_t, std::int64_t>, Port> ports;  // by (EVSE, connector)
  std::string recording;  // JSON lines, one per frame
};

// Admitted and not yet ended: the run holds its station ID.
inline bool activeRun(const Run& run) { return run.state == "Connected" || run.state == "Connecting"; }

}  // namespace ohmbrook::live
