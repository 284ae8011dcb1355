// What one scan of a station archive yields: totals per station and one record per session.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/json.h"
#include "base/rfc3339.h"

namespace ohmbrook::desktop {

struct StationStats {
  std::int64_t Retries = 0;
  std::string Label;
  std::int64_t Complete = 0;
  std::int64_t Partial = 0;
  std::int64_t Faults = 0;
  double Energy = 0;
  std::int64_t Alerts = 0;
};

// A charging limit in force for a session until `end`.
struct ArchiveLimitPeriod {
  std::optional<std::int64_t> id;
  double watts = 0;
  base::Nanos end;
};

struct ArchiveSession {
  std::string Label;
  std::string Start;
  std::int64_t Line = 0;
  std::int64_t Connector = 0;
  std::optional<double> Energy;
  std::optional<std::int64_t> Duration;
  double Peak = 0;
  std::int64_t Samples = 0;
  std::int64_t Drops = 0;
  std::int64_t Compared = 0;
  std::int64_t Above = 0;
  bool Interrupted = false;

  // Scan state, never sent to the page.
  bool complete = false;
  std::optional<base::Nanos> startTime;
  std::optional<std::int64_t> meter;
  double prev = 0;
  std::optional<base::Nanos> last;  // none: before every parsed time
  std::map<std::int64_t, ArchiveLimitPeriod> limits;
  // The session's frame texts in file order, each followed by a line feed.
  std::string frames;
  std::size_t frameCount = 0;
};

struct ArchiveReport {
  std::vector<StationStats> stations;
  std::vector<ArchiveSession> sessions;
  std::int64_t frames = 0;
};

base::Json encodeValue(const StationStats& stats);
base::Json encodeValue(const ArchiveSession& session);
base::Json encodeValue(const ArchiveReport& report);

}  // namespace ohmbrook::desktop
