#include "v2g/align.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "v2g/error.h"
#include "v2g/limits.h"

namespace ohmbrook::v2g {

namespace {

bool startsWith(const Bytes& longer, const Bytes& shorter) {
  return shorter.size() <= longer.size() && std::equal(shorter.begin(), shorter.end(), longer.begin());
}

// A logged station response may be cut short or padded by the logger, so only requests (and the
// rows that promise exact bytes) must be identical; in all cases one must begin with the other.
bool sameMessage(const Record& event, const Record& packet) {
  if (event.payload.size() <= 15 || packet.payload.size() <= 15) return false;
  if (event.req || event.exact) return event.payload == packet.payload;
  return startsWith(event.payload, packet.payload) || startsWith(packet.payload, event.payload);
}

}  // namespace

base::Expected<std::vector<Record>> align(std::vector<Record> events, const std::vector<Record>& captured) {
  const auto fail = [] { return base::unexpected(kInvalidLog); };
  const std::size_t n = events.size();
  if (n == 0 || n % 2 != 0) return fail();
  std::size_t comparisons = 0;
  std::optional<std::size_t> found;
  for (std::size_t i = 0; i + n <= captured.size(); ++i) {
    const Record& opening = captured[i];
    bool matches = true;
    for (std::size_t j = 0; j < n && matches; ++j) {
      if (comparisons == kMaxAlignComparisons) return fail();
      ++comparisons;
      const Record& e = events[j];
      const Record& c = captured[i + j];
      const bool forward = c.src == opening.src && c.dst == opening.dst;
      const bool backward = c.src == opening.dst && c.dst == opening.src;
      matches = (e.req ? forward : backward) && (j == 0 || c.ms >= captured[i + j - 1].ms) &&
                std::llabs(c.ms - e.ms) <= kAlignSlackMS && sameMessage(e, c);
    }
    if (!matches) continue;
    if (found) return fail();  // two identical exchanges: which one the log means is unknowable
    found = i;
  }
  if (!found) return fail();
  for (std::size_t j = 0; j < n; ++j) events[j].payload = captured[*found + j].payload;
  return events;
}

}  // namespace ohmbrook::v2g
