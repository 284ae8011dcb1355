// Timestamps and Base64 from outside: parsing never misbehaves and what parses round-trips.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "base/encoding.h"
#include "base/rfc3339.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  if (auto t = ohmbrook::base::parseRfc3339(text)) {
    auto again = ohmbrook::base::parseRfc3339(ohmbrook::base::formatRfc3339(*t));
    if (!again || *again != *t) std::abort();
  }
  if (auto bytes = ohmbrook::base::base64Decode(text)) {
    if (ohmbrook::base::base64Encode(*bytes) != text) std::abort();
  }
  return 0;
}
