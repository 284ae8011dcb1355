// Timestamps and Base64 from outside: parsing never misbehaves and what parses round-trips.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/encoding.h"
#include "base/rfc3339.h"

namespace {

int yearOf(std::string_view text) { return std::stoi(std::string(text.substr(0, 4))); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  if (auto t = ohmbrook::base::parseRfc3339(text)) {
    std::string utc = ohmbrook::base::formatRfc3339(*t);
    auto again = ohmbrook::base::parseRfc3339(utc);
    if (!again || *again != *t) std::abort();
    // An offset moves the date by a day at most, so a wrapped count shows as another year.
    int shift = yearOf(utc) - yearOf(text);
    if (shift < -1 || shift > 1) std::abort();
  }
  if (auto bytes = ohmbrook::base::base64Decode(text)) {
    if (ohmbrook::base::base64Encode(*bytes) != text) std::abort();
  }
  return 0;
}
