// A station archive through the scan, read once whole and once in small pieces: both must agree,
// and a report must always encode. The first byte picks the size of the pieces. Every line is
// also split both ways, the one-pass way and by the general rules: they must agree to the byte.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "base/json.h"
#include "desktop/archive_lines.h"
#include "desktop/archive_scan.h"
#include "desktop/limits.h"

using namespace ohmbrook;
using desktop::ArchiveLine;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t piece = 1 + data[0] % 97;
  std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  for (std::size_t at = 0; at <= text.size();) {
    std::size_t end = std::min(text.find('\n', at), text.size());
    // The line alone, with the padding that the scan's buffer gives it.
    std::string padded(text.substr(at, end - at));
    const std::size_t length = padded.size();
    padded.append(8, 'x');
    std::string_view line(padded.data(), length), name, frame, generalName, generalFrame;
    ArchiveLine split = desktop::splitArchiveLine(line, name, frame);
    if (split != desktop::splitArchiveLineGenerally(line, generalName, generalFrame)) std::abort();
    if (split == ArchiveLine::split && (name.data() != generalName.data() || name.size() != generalName.size() ||
                                        frame.data() != generalFrame.data() || frame.size() != generalFrame.size()))
      std::abort();
    at = end + 1;
  }
  auto whole = desktop::scanArchive(text);
  std::size_t at = 0;
  auto pieces = desktop::scanArchive([&](char* into, std::size_t room) {
    std::size_t n = std::min({room, piece, text.size() - at});
    std::memcpy(into, text.data() + at, n);
    at += n;
    return static_cast<std::ptrdiff_t>(n);
  });
  if (whole.ok() != pieces.ok()) std::abort();
  if (!whole.ok()) {
    if (whole.error() != pieces.error()) std::abort();
    return 0;
  }
  std::string a = base::writeJson(desktop::encodeValue(*whole));
  if (a != base::writeJson(desktop::encodeValue(*pieces))) std::abort();
  if (whole->stations.size() > desktop::kArchiveMaxStations || whole->sessions.size() > desktop::kArchiveMaxSessions)
    std::abort();
  for (const auto& session : whole->sessions)
    if (desktop::archiveSessionBytes(session) > text.size()) std::abort();
  return 0;
}
