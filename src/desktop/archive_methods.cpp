/*
 * Serves the archive calls over one shared ArchiveState: opening scans a picked file and keeps its
 * report, reading returns one session's text from that report, and clearing drops it. A call that
 * returns an error leaves the held report as it was.
 */
#include "desktop/archive_methods.h"

#include "desktop/archive_scan.h"
#include "desktop/chosen_file.h"
#include "desktop/limits.h"

namespace ohmbrook::desktop {

namespace {

constexpr const char* kInvalid = "invalid analysis data";

// The scan of a regular file of at most kArchiveMaxBytes, never through a symbolic link.
base::Expected<ArchiveReport> scanFile(const std::string& path) {
  base::Expected<OpenFile> file = openChosenFile(path, kArchiveMaxBytes);
  if (!file) return base::unexpected(kInvalid);
  return scanArchive([&file](char* into, std::size_t size) -> std::ptrdiff_t { return file->read(into, size); });
}

}  // namespace

base::Expected<base::Json> archiveOpen(ArchiveState& archive) {
  if (!archive.pick) return base::unexpected(kInvalid);
  // Tries the lock instead of waiting, so a second open fails at once while the first still holds
  // it through its dialog and scan.
  std::unique_lock lock(archive.mu, std::try_to_lock);
  if (!lock.owns_lock()) return base::unexpected(kInvalid);
  Chosen chosen = archive.pick(kArchivePickTitle);
  // Cancelling returns before the assignment below, so the earlier report stays open.
  if (!chosen || chosen->empty()) return base::Json(nullptr);
  base::Expected<ArchiveReport> scanned = scanFile(*chosen);
  if (!scanned) return base::unexpected(kInvalid);
  archive.report = std::move(*scanned);
  return encodeValue(*archive.report);
}

base::Expected<std::string> archiveRead(ArchiveState& archive, std::int64_t index) {
  // Waits, unlike archiveOpen: a read made during an open is answered from whatever report that
  // open leaves.
  std::lock_guard lock(archive.mu);
  if (!archive.report) return base::unexpected("no archive open");
  const auto& sessions = archive.report->sessions;
  // With 3 sessions, 0 to 2 pass. The sign is tested before the cast, which would turn -1 into a
  // huge index.
  if (index < 0 || static_cast<std::uint64_t>(index) >= sessions.size())
    return base::unexpected("no such archive session");
  const ArchiveSession& session = sessions[static_cast<std::size_t>(index)];
  // Both limits are tested before the session's text is built.
  if (session.frames.size() > kArchiveReadFrames) return base::unexpected(kInvalid);
  if (archiveSessionBytes(session) > kArchiveReadBytes) return base::unexpected(kInvalid);
  return archiveSessionText(*archive.report, session);
}

void archiveClear(ArchiveState& archive) {
  std::lock_guard lock(archive.mu);
  archive.report.reset();
}

// The entries capture `archive` by reference, so it must outlive their use.
void registerArchiveMethods(MethodTable& table, ArchiveState& archive) {
  table.add("ArchiveOpen", [&archive]() { return archiveOpen(archive); });
  table.add("ArchiveRead", [&archive](std::int64_t index) { return archiveRead(archive, index); });
  table.add("ArchiveClear", [&archive]() -> base::Expected<Done> {
    archiveClear(archive);
    return Done{};
  });
}

}  // namespace ohmbrook::desktop
