// Event-log text through the demand-row reader: hostile text ends in the one error, and the rows
// read alternate from a request, in time order, with payloads of a bounded size.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "v2g/event_log.h"
#include "v2g/limits.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace ohmbrook;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (auto family : {v2g::DemandFamily::currentDemand, v2g::DemandFamily::chargeLoop}) {
    auto records = v2g::readEventLog(text, family);
    if (!records) continue;
    if (records->size() > v2g::kMaxEventLogRows) std::abort();
    std::int64_t ms = 1;
    for (std::size_t i = 0; i < records->size(); ++i) {
      const v2g::Record& r = (*records)[i];
      if (r.req != (i % 2 == 0) || r.ms < ms || r.payload.empty() || r.payload.size() > v2g::kMaxExiBytes) std::abort();
      ms = r.ms;
    }
  }
  return 0;
}
