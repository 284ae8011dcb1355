#include "desktop/chosen_file.h"

#include <cerrno>
#include <cstdint>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ohmbrook::desktop {
namespace {

constexpr const char* kInvalid = "invalid analysis data";

}  // namespace

OpenFile::~OpenFile() {
  if (fd_ >= 0) ::close(fd_);
}

std::ptrdiff_t OpenFile::read(char* into, std::size_t size) const {
  for (;;) {
    ssize_t got = ::read(fd_, into, size);
    if (got >= 0 || errno != EINTR) return got;
  }
}

base::Expected<OpenFile> openChosenFile(const std::string& path, std::size_t maxBytes) {
  struct stat named {};
  if (::lstat(path.c_str(), &named) != 0 || !S_ISREG(named.st_mode) ||
      static_cast<std::uint64_t>(named.st_size) > maxBytes)
    return base::unexpected(kInvalid);
  // The path may change between the look and the open: refuse a link or another file then too,
  // and never wait on a pipe put in its place.
  int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return base::unexpected(kInvalid);
  OpenFile file(fd);
  struct stat opened {};
  if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_dev != named.st_dev ||
      opened.st_ino != named.st_ino)
    return base::unexpected(kInvalid);
  return file;
}

base::Expected<std::string> readChosenFile(const std::string& path, std::size_t maxBytes) {
  base::Expected<OpenFile> file = openChosenFile(path, maxBytes);
  if (!file) return base::unexpected(kInvalid);
  // The file may grow after the look: read one byte past the limit to see it.
  std::string bytes(maxBytes + 1, '\0');
  std::size_t have = 0;
  while (have < bytes.size()) {
    std::ptrdiff_t got = file->read(bytes.data() + have, bytes.size() - have);
    if (got < 0) return base::unexpected(kInvalid);
    if (got == 0) break;
    have += static_cast<std::size_t>(got);
  }
  if (have > maxBytes) return base::unexpected(kInvalid);
  bytes.resize(have);
  return bytes;
}

}  // namespace ohmbrook::desktop
