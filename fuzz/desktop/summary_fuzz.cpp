// The shared-summary reader on any text: a refusal is always "invalid summary", and a summary it
// takes is written again in a layout that reads back to the very same text.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "desktop/shared_summary.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace ohmbrook::desktop;
  auto read = decodeSummary(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!read.ok()) {
    if (read.error() != "invalid summary") std::abort();
    return 0;
  }
  std::string written = writeSummary(*read);
  auto again = decodeSummary(written);
  if (!again.ok() || writeSummary(*again) != written) std::abort();
  return 0;
}
