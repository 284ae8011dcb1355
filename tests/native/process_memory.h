// Whether a byte string is still anywhere in this process's readable memory: proves that a
// secret was wiped after use. The needle is built at run time so that the only copies are the
// ones the code under test made.
#pragma once

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace ohmbrook::testing {

// Zeroes the unused stack below the caller. Library code that saves the vector registers (lazy
// symbol binding, for one) leaves there whatever a copy last moved through them, an earlier scan
// included; that is no buffer anyone holds.
[[gnu::noinline]] inline void scrubDeadStack() {
  volatile char area[256 * 1024];
  for (std::size_t i = 0; i < sizeof area; ++i) area[i] = 0;
}

// Counts the places `needle` appears in writable mappings other than `ignore` (the caller's
// own copy of the needle, which must stay until the scan ends) and the scan's own buffer.
inline std::size_t copiesInMemory(std::string_view needle, const void* ignore = nullptr) {
  scrubDeadStack();
  std::ifstream maps("/proc/self/maps");
  int mem = ::open("/proc/self/mem", O_RDONLY);
  if (mem < 0 || needle.empty()) return 0;
  std::size_t found = 0;
  std::string line;
  std::vector<char> chunk;
  while (std::getline(maps, line)) {
    std::istringstream fields(line);
    std::string range, perms;
    fields >> range >> perms;
    // Writable private memory holds the heap, the stacks and library buffers; code and read-only
    // data cannot hold a copy made at run time.
    if (perms.size() < 2 || perms[0] != 'r' || perms[1] != 'w') continue;
    if (line.find("[vvar]") != std::string::npos || line.find("[vsyscall]") != std::string::npos) continue;
    auto dash = range.find('-');
    unsigned long begin = std::stoul(range.substr(0, dash), nullptr, 16);
    unsigned long end = std::stoul(range.substr(dash + 1), nullptr, 16);
    constexpr unsigned long step = 1 << 20;
    for (unsigned long at = begin; at < end; at += step) {
      unsigned long size = std::min(step + needle.size() - 1, end - at);
      chunk.resize(size);
      ssize_t got = ::pread(mem, chunk.data(), size, static_cast<off_t>(at));
      if (got <= 0) break;
      std::string_view view(chunk.data(), static_cast<std::size_t>(got));
      for (auto pos = view.find(needle); pos != std::string_view::npos; pos = view.find(needle, pos + 1)) {
        if (pos >= step) break;  // counted by the next chunk
        auto* where = reinterpret_cast<const char*>(at + pos);
        bool inChunk = where >= chunk.data() && where < chunk.data() + chunk.capacity();
        if (where != ignore && !inChunk) ++found;
      }
    }
  }
  ::close(mem);
  return found;
}

}  // namespace ohmbrook::testing
