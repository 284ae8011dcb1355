// A station archive through the scan, read once whole and once in small pieces: both must agree,
// and a report must always encode. The first byte picks the size of the pieces.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "base/json.h"
#include "desktop/archive_scan.h"
#include "desktop/limits.h"

using namespace ohmbrook;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t piece = 1 + data[0] % 97;
  std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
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
