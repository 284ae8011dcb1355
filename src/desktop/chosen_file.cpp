#include "desktop/chosen_file.h"

#include <cerrno>
#include <cstdint>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ohmbrook::desktop {
namespace {

constexpr const char* kInvalid = "invalid analysis data";

struct FileCloser {
  int fd;
  ~FileCloser() { ::close(fd); }
};

}  // namespace

base::Expected<std::string> readChosenFile(const std::string& path, std::size_t maxBytes) {
  struct stat named {};
  if (::lstat(path.c_str(), &named) != 0 || !S_ISREG(named.st_mode) ||
      static_cast<std::uint64_t>(named.st_size) > maxBytes)
    return base::unexpected(kInvalid);
  int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return base::unexpected(kInvalid);
  FileCloser closer{fd};
  struct stat opened {};
  if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_dev != named.st_dev ||
      opened.st_ino != named.st_ino)
    return base::unexpected(kInvalid);
  // The file may grow after the look: read one byte past the limit to see it.
  std::string bytes(maxBytes + 1, '\0');
  std::size_t have = 0;
  while (have < bytes.size()) {
    ssize_t got = ::read(fd, bytes.data() + have, bytes.size() - have);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return base::unexpected(kInvalid);
    if (got == 0) break;
    have += static_cast<std::size_t>(got);
  }
  if (have > maxBytes) return base::unexpected(kInvalid);
  bytes.resize(have);
  return bytes;
}

}  // namespace ohmbrook::desktop
