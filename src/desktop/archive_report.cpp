/*
 * Keeps scanned frame texts in fixed-size blocks, rebuilds a session's text from them and turns
 * the report into JSON. A frame is copied in by add, and the span it returns gives the text back
 * only through the same store. archiveSessionText resolves a session's spans in order through the
 * report's store. The encoders write neither the frame texts nor the scan state.
 */
#include "desktop/archive_report.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include <sys/mman.h>

#include "desktop/limits.h"

namespace ohmbrook::desktop {

namespace {

// Bytes in one block of the frame store; a frame never spans two, so a block holds the longest line.
constexpr std::size_t kFrameBlock = 4u << 20;
static_assert(kFrameBlock >= kArchiveMaxLineBytes);
// Blocks start at a huge-page boundary, so that filling one faults in a few huge pages rather than
// a thousand small ones.
constexpr std::size_t kHugePage = 2u << 20;
static_assert(kFrameBlock % kHugePage == 0);

template <class T>
base::Json orNull(const std::optional<T>& value) {
  return value ? base::Json(*value) : base::Json(nullptr);
}

}  // namespace

ArchiveFrameSpan ArchiveFrameStore::add(std::string_view frame) {
  // A frame that does not fit in the rest of the last block starts a new one, and the unused tail
  // still counts in later offsets. The frame must be no longer than a block, as nothing here
  // splits it.
  if (blocks_.empty() || kFrameBlock - used_ < frame.size()) {
    auto* block = static_cast<char*>(std::aligned_alloc(kHugePage, kFrameBlock));
    if (!block) throw std::bad_alloc();
    // Only advice: where the kernel declines, small pages serve as well.
    ::madvise(block, kFrameBlock, MADV_HUGEPAGE);
    blocks_.emplace_back(block);
    used_ = 0;
  }
  std::memcpy(blocks_.back().get() + used_, frame.data(), frame.size());
  // The offset runs across all blocks: with 100 bytes taken in the second block it is 4194304 +
  // 100 = 4194404, which text() divides back into block 1 and byte 100.
  ArchiveFrameSpan span{static_cast<std::uint32_t>((blocks_.size() - 1) * kFrameBlock + used_),
                        static_cast<std::uint32_t>(frame.size())};
  used_ += frame.size();
  return span;
}

// Blocks come from aligned_alloc, so they must go back through free; delete[] would not match.
void ArchiveFrameStore::Release::operator()(char* block) const { std::free(block); }

std::string_view ArchiveFrameStore::text(ArchiveFrameSpan span) const {
  return {blocks_[span.at / kFrameBlock].get() + span.at % kFrameBlock, span.size};
}

std::size_t archiveSessionBytes(const ArchiveSession& session) {
  // Frames of 10, 20 and 30 bytes need two line feeds, so 62 bytes. An empty list is handled apart
  // because its unsigned size minus one would wrap.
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
