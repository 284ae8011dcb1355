#include "desktop/archive_report.h"

#include <cstring>

#include "desktop/limits.h"

namespace ohmbrook::desktop {

namespace {

// Bytes in one block of the frame store; a frame never spans two, so a block holds the longest line.
constexpr std::size_t kFrameBlock = 4u << 20;
static_assert(kFrameBlock >= kArchiveMaxLineBytes);

template <class T>
base::Json orNull(const std::optional<T>& value) {
  return value ? base::Json(*value) : base::Json(nullptr);
}

}  // namespace

ArchiveFrameSpan ArchiveFrameStore::add(std::string_view frame) {
  if (blocks_.empty() || kFrameBlock - used_ < frame.size()) {
    blocks_.push_back(std::make_unique_for_overwrite<char[]>(kFrameBlock));
    used_ = 0;
  }
  std::memcpy(blocks_.back().get() + used_, frame.data(), frame.size());
  ArchiveFrameSpan span{static_cast<std::uint32_t>((blocks_.size() - 1) * kFrameBlock + used_),
                        static_cast<std::uint32_t>(frame.size())};
  used_ += frame.size();
  return span;
}

std::string_view ArchiveFrameStore::text(ArchiveFrameSpan span) const {
  return {blocks_[span.at / kFrameBlock].get() + span.at % kFrameBlock, span.size};
}

std::size_t archiveSessionBytes(const ArchiveSession& session) {
  std::size_t bytes = session.frames.empty() ? 0 : session.frames.size() - 1;
  for (ArchiveFrameSpan span : session.frames) bytes += span.size;
  return bytes;
}

std::string archiveSessionText(const ArchiveReport& report, const ArchiveSession& session) {
  std::string text;
  text.reserve(archiveSessionBytes(session));
  for (std::size_t i = 0; i < session.frames.size(); ++i) {
    if (i > 0) text.push_back('\n');
    text.append(report.frameTexts.text(session.frames[i]));
  }
  return text;
}

base::Json encodeValue(const StationStats& stats) {
  base::Json out = base::Json::object();
  out["retries"] = stats.Retries;
  out["label"] = stats.Label;
  out["complete"] = stats.Complete;
  out["partial"] = stats.Partial;
  out["faults"] = stats.Faults;
  out["energy"] = stats.Energy;
  out["alerts"] = stats.Alerts;
  return out;
}

base::Json encodeValue(const ArchiveSession& session) {
  base::Json out = base::Json::object();
  out["label"] = session.Label;
  out["start"] = session.Start;
  out["line"] = session.Line;
  out["connector"] = session.Connector;
  out["energy"] = orNull(session.Energy);
  out["duration"] = orNull(session.Duration);
  out["peak"] = session.Peak;
  out["samples"] = session.Samples;
  out["drops"] = session.Drops;
  out["compared"] = session.Compared;
  out["above"] = session.Above;
  out["interrupted"] = session.Interrupted;
  return out;
}

base::Json encodeValue(const ArchiveReport& report) {
  base::Json out = base::Json::object();
  out["stations"] = base::encodeEach(report.stations);
  out["sessions"] = base::encodeEach(report.sessions);
  out["frames"] = report.frames;
  return out;
}

}  // namespace ohmbrook::desktop
