#include "desktop/archive_methods.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "desktop/archive_scan.h"
#include "desktop/limits.h"

namespace ohmbrook::desktop {

namespace {

constexpr const char* kInvalid = "invalid analysis data";

// Closes the archive file however the scan ends.
struct FileCloser {
  int fd;
  ~FileCloser() { ::close(fd); }
};

// The scan of a regular file of at most kArchiveMaxBytes, never through a symbolic link.
base::Expected<ArchiveReport> scanFile(const std::string& path) {
  struct stat named {};
  if (::lstat(path.c_str(), &named) != 0 || !S_ISREG(named.st_mode) ||
      static_cast<std::uint64_t>(named.st_size) > kArchiveMaxBytes)
    return base::unexpected(kInvalid);
  // The path may change between the look and the open: refuse a link or another file then too,
  // and never wait on a pipe put in its place.
  int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return base::unexpected(kInvalid);
  FileCloser closer{fd};
  struct stat opened {};
  if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_dev != named.st_dev ||
      opened.st_ino != named.st_ino)
    return base::unexpected(kInvalid);
  return scanArchive([fd](char* into, std::size_t size) -> std::ptrdiff_t {
    for (;;) {
      ssize_t got = ::read(fd, into, size);
      if (got >= 0 || errno != EINTR) return got;
    }
  });
}

}  // namespace

base::Expected<base::Json> archiveOpen(ArchiveState& archive) {
  if (!archive.pick) return base::unexpected(kInvalid);
  std::unique_lock lock(archive.mu, std::try_to_lock);
  if (!lock.owns_lock()) return base::unexpected(kInvalid);
  Chosen chosen = archive.pick(kArchivePickTitle);
  if (!chosen || chosen->empty()) return base::Json(nullptr);
  base::Expected<ArchiveReport> scanned = scanFile(*chosen);
  if (!scanned) return base::unexpected(kInvalid);
  archive.report = std::move(*scanned);
  return encodeValue(*archive.report);
}

base::Expected<std::string> archiveRead(ArchiveState& archive, std::int64_t index) {
  std::lock_guard lock(archive.mu);
  if (!archive.report) return base::unexpected("no archive open");
  const auto& sessions = archive.report->sessions;
  if (index < 0 || static_cast<std::uint64_t>(index) >= sessions.size())
    return base::unexpected("no such archive session");
  const ArchiveSession& session = sessions[static_cast<std::size_t>(index)];
  if (session.frames.size() > kArchiveReadFrames) return base::unexpected(kInvalid);
  if (archiveSessionBytes(session) > kArchiveReadBytes) return base::unexpected(kInvalid);
  return archiveSessionText(*archive.report, session);
}

void archiveClear(ArchiveState& archive) {
  std::lock_guard lock(archive.mu);
  archive.report.reset();
}

void registerArchiveMethods(MethodTable& table, ArchiveState& archive) {
  table.add("ArchiveOpen", [&archive]() { return archiveOpen(archive); });
  table.add("ArchiveRead", [&archive](std::int64_t index) { return archiveRead(archive, index); });
  table.add("ArchiveClear", [&archive]() -> base::Expected<Done> {
    archiveClear(archive);
    return Done{};
  });
}

}  // namespace ohmbrook::desktop
