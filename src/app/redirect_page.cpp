/*
 * Writes a small HTML file that forwards the browser to an address and has xdg-open show it, so
 * the command line of xdg-open holds a file path and not the address. create makes the file, open
 * may then be called, and remove or the destructor deletes it. The page must stay alive until the
 * browser has read the file.
 */
#include "app/redirect_page.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace ohmbrook::app {
namespace {

// Reads errno, so call it before anything else can change that value.
std::string systemError(std::string_view what) {
  std::string text(what);
  text += ": ";
  text += std::strerror(errno);
  return text;
}

// The runtime folder counts only when it is a folder of this user that nobody else can enter.
bool privateFolder(const char* path) {
  // lstat doesn't follow links, so a symbolic link to a folder is refused. The mask covers the
  // group and other bits: mode 0700 leaves 0 and passes, 0750 leaves 050 and fails.
  struct stat info {};
  return path && *path == '/' && ::lstat(path, &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::getuid() &&
         (info.st_mode & 077) == 0;
}

// Each character is replaced once, in a single pass, so the "&" of an inserted entity isn't
// escaped again: "a=1&b=2" becomes "a=1&amp;b=2".
std::string attributeText(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '"': out += "&quot;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string redirectHtml(std::string_view address) {
  const std::string url = attributeText(address);
  std::string html = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">\n<meta http-equiv=\"refresh\" content=\"0;url=";
  html += url;
  html += "\">\n<title>Ohmbrook</title></head>\n<body><p><a href=\"";
  html += url;
  html += "\">Open Ohmbrook</a></p></body></html>\n";
  return html;
}

// A write may take only part of the bytes, so the rest is tried again, as is a call interrupted by
// a signal. Zero counts as failure; otherwise the loop might never end.
bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

base::Expected<std::unique_ptr<RedirectPage>> RedirectPage::create(std::string_view address) {
  std::string folder;
  // Filled only when a folder is made here, so cleanup never tries to remove the user's runtime
  // folder.
  std::string ownFolder;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (privateFolder(runtime)) {
    folder = runtime;
  } else {
    std::error_code ignored;
    std::string pattern = (std::filesystem::temp_directory_path(ignored) / "ohmbrook-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return base::unexpected(systemError("--open: private folder"));
    folder = ownFolder = pattern;  // mkdtemp makes it 0700
  }
  std::string path = folder + "/ohmbrook-open-XXXXXX.html";
  // The 5 is the length of ".html", which mkstemps leaves in place while it fills in the X
  // characters before it.
  int fd = ::mkstemps(path.data(), 5);  // created 0600
  if (fd < 0) {
    // The text is built before rmdir, which could overwrite errno.
    std::string error = systemError("--open: redirect file");
    if (!ownFolder.empty()) ::rmdir(ownFolder.c_str());
    return base::unexpected(error);
  }
  std::unique_ptr<RedirectPage> page(new RedirectPage(path, ownFolder));
  bool written = ::fchmod(fd, 0600) == 0 && writeAll(fd, redirectHtml(address));
  // Some file systems report a failed write only at close, so its result counts too.
  if (::close(fd) != 0) written = false;
  if (!written) return base::unexpected(systemError("--open: redirect file"));  // the page removes it
  return page;
}

RedirectPage::~RedirectPage() { remove(); }

base::Expected<void> RedirectPage::open() const {
  // No shell: the path is one argument of xdg-open.
  const char* argv[] = {"xdg-open", path_.c_str(), nullptr};
  pid_t pid = 0;
  int error = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv), environ);
  if (error != 0) {
    // posix_spawnp returns its error code, while systemError reads errno.
    errno = error;
    return base::unexpected(systemError("could not start xdg-open"));
  }
  // Collects the child's exit status so that it doesn't stay a zombie. The thread holds only the
  // pid, so the page may be destroyed first. The status is dropped: success here means xdg-open
  // started, not that a browser opened.
  std::thread([pid] {
    int status = 0;
    waitpid(pid, &status, 0);
  }).detach();
  return {};
}

// May be called repeatedly and from several threads; only the first call deletes anything.
void RedirectPage::remove() {
  std::lock_guard lock(mu_);
  if (removed_) return;
  removed_ = true;
  ::unlink(path_.c_str());
  // Comes after the unlink because rmdir only removes an empty folder.
  if (!ownFolder_.empty()) ::rmdir(ownFolder_.c_str());
}

}  // namespace ohmbrook::app
