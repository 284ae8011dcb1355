// Reading a file the user chose in an open dialog.
#pragma once

#include <cstddef>
#include <string>

#include "base/expected.h"

namespace ohmbrook::desktop {

// An open file descriptor, closed however the reading ends.
class OpenFile {
 public:
  explicit OpenFile(int fd) : fd_(fd) {}
  OpenFile(OpenFile&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  OpenFile& operator=(OpenFile&&) = delete;
  ~OpenFile();

  // Up to size bytes into `into`, read(2) retried when interrupted: the count, 0 at the end, -1 on error.
  std::ptrdiff_t read(char* into, std::size_t size) const;

 private:
  int fd_;
};

// A regular file of at most `maxBytes` opened for reading, never through a symbolic link and never
// waiting on a pipe or device put in its place; "invalid analysis data" otherwise.
base::Expected<OpenFile> openChosenFile(const std::string& path, std::size_t maxBytes);

// The bytes of such a file; "invalid analysis data" when it cannot be opened, fails to read or grew
// past `maxBytes` after the look.
base::Expected<std::string> readChosenFile(const std::string& path, std::size_t maxBytes);

}  // namespace ohmbrook::desktop
