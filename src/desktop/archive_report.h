// What one scan of a station archive yields: totals per station and one record per session.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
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

// Where one frame's text lies in the report's frame store. A scan reads at most 64 MiB and keeps
// each frame once, so 32 bits reach every byte.
struct ArchiveFrameSpan {
  std::uint32_t at = 0;
  std::uint32_t size = 0;
};

// The texts of all sessions' frames one after another, in blocks that never move: each frame is
// copied once, and no session buffer grows and copies itself again.
class ArchiveFrameStore {
 public:
  ArchiveFrameSpan add(std::string_view frame);
  std::string_view text(ArchiveFrameSpan span) const;

 private:
  struct Release {
    void operator()(char* block) const;
  };
  std::vector<std::unique_ptr<char[], Release>> blocks_;
  std::size_t used_ = 0;  // bytes taken in the last block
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
  std::size_t station = 0;  // its station's entry in the report's stations
  bool complete = false;
  std::optional<base::Nanos> startTime;
  std::optional<std::int64_t> meter;
  double prev = 0;
  std::optional<base::Nanos> last;  // none: before every parsed time
  std::map<std::int64_t, ArchiveLimitPeriod> limits;
  // The session's frames in file order, in the report's store.
  std::vector<ArchiveFrameSpan> frames;
};

struct ArchiveReport {
  std::vector<StationStats> stations;
  std::vector<ArchiveSession> sessions;
  std::int64_t frames = 0;
  ArchiveFrameStore frameTexts;
};

// Bytes of a session's frames joined with line feeds.
std::size_t archiveSessionBytes(const ArchiveSession& session);
// A session's frames joined with line feeds, no line feed after the last.
std::string archiveSessionText(const ArchiveReport& report, const ArchiveSession& session);

base::Json encodeValue(const StationStats& stats);
base::Json encodeValue(const ArchiveSession& session);
base::Json encodeValue(const ArchiveReport& report);

}  // namespace ohmbrook::desktop
