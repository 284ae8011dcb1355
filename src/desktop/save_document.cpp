#include "desktop/save_document.h"

#include <cctype>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/ascii.h"
#include "base/encoding.h"

namespace ohmbrook::desktop {
namespace {

std::string systemError(const std::string& op, const std::string& path, int err) {
  return op + " " + path + ": " + std::strerror(err);
}

// The extension of the last path element, dot included; empty when it has none.
std::string_view extensionOf(std::string_view path) {
  std::size_t slash = path.rfind('/');
  std::string_view element = slash == std::string_view::npos ? path : path.substr(slash + 1);
  std::size_t dot = element.rfind('.');
  return dot == std::string_view::npos ? std::string_view{} : element.substr(dot);
}

std::string directoryOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// A replaced file keeps its permission bits (a private 0600 document stays private); a new one
// gets the usual 0666 less the umask. Set-id and sticky bits are never carried over.
bool keepModeOf(const std::string& target, int fd, int& err) {
  struct stat existing;
  if (::stat(target.c_str(), &existing) != 0 || !S_ISREG(existing.st_mode)) return true;
  if (::fchmod(fd, existing.st_mode & 0777) == 0) return true;
  err = errno;
  return false;
}

bool writeAll(int fd, std::string_view bytes, int& err) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      err = errno;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

SaveRequest saveRequestFor(std::string_view ext) {
  std::string label;
  for (char c : ext.substr(1)) label += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return {"Ohmbrook-report" + std::string(ext), label, "*" + std::string(ext)};
}

Saved saveDocument(std::string_view bytes, std::string_view ext, const SaveChooser& choose) {
  if (!choose) return base::unexpected("no save dialog");
  Chosen chosen = choose(saveRequestFor(ext));
  if (!chosen) return base::unexpected(chosen.error());
  if (chosen->empty()) return false;

  std::string target = *chosen;
  bool extended = false;
  if (!base::asciiEqualFold(extensionOf(target), ext)) {
    target += ext;
    extended = true;
  }

  // The temporary file sits beside the target so the last step never crosses file systems.
  std::string dir = directoryOf(target);
  std::string temp;
  int fd = -1;
  for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
    temp = dir + "/.ohmbrook-" + base::randomText(12, "abcdefghijklmnopqrstuvwxyz0123456789") + std::string(ext);
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) return base::unexpected(systemError("open", temp, errno));
  }
  if (fd < 0) return base::unexpected(systemError("open", temp, EEXIST));

  // Before any byte is written, so the document is never readable more widely than the old one.
  int err = 0;
  bool written = keepModeOf(target, fd, err) && writeAll(fd, bytes, err);
  if (written && ::fsync(fd) != 0) {
    err = errno;
    written = false;
  }
  if (::close(fd) != 0 && written) {
    err = errno;
    written = false;
  }
  if (!written) {
    ::unlink(temp.c_str());
    return base::unexpected(systemError("write", temp, err));
  }

  Saved outcome = true;
  if (!extended) {
    if (::rename(temp.c_str(), target.c_str()) != 0)
      outcome = base::unexpected(systemError("rename", temp + " " + target, errno));
  } else {
    int rc;
    do rc = ::link(temp.c_str(), target.c_str());
    while (rc != 0 && errno == EINTR);
    if (rc != 0) outcome = base::unexpected(systemError("link", temp + " " + target, errno));
  }
  ::unlink(temp.c_str());  // after a rename it is already gone; after a link the target keeps the data
  return outcome;
}

SaveDialog makeSaveDialog(std::string ext, SaveChooser choose) {
  if (!choose) return {};
  return [ext = std::move(ext), choose = std::move(choose)](std::string_view bytes) {
    return saveDocument(bytes, ext, choose);
  };
}

}  // namespace ohmbrook::desktop
