/*
 * Checks one captured conversation row by row and collects its decoded demand messages. Even rows
 * must go from the opener to its peer and odd rows back, and time may not step backwards. A broken
 * rule fails the whole selection, whereas a row that merely holds no demand is passed over.
 */
#include "v2g/din_selection.h"

#include "v2g/error.h"
#include "v2g/limits.h"
#include "v2g/negotiation.h"

namespace ohmbrook::v2g {

base::Expected<std::vector<SelectedDemand>> selectDin(const std::vector<Record>& rows, DecoderContext& context) {
  const auto fail = [] { return base::unexpected(kInvalidLog); };
  const std::size_t n = rows.size();
  if (n < 4 || n > kMaxConversationRows || n % 2 != 0) return fail();
  const Record& opening = rows[0];
  if (!isDinNegotiationRequest(opening.payload) || !isDinNegotiationResponse(rows[1].payload) ||
      opening.src == opening.dst)
    return fail();

  std::vector<SelectedDemand> selected;
  bool runClosed = false;
  for (std::size_t i = 0; i < n; ++i) {
    const Record& r = rows[i];
    const bool request = i % 2 == 0;
    const bool forward = r.src == opening.src && r.dst == opening.dst;
    const bool backward = r.src == opening.dst && r.dst == opening.src;
    if (!(request ? forward : backward)) return fail();
    if (i > 0 && r.us < rows[i - 1].us) return fail();
    if (i < 2) continue;
    const Record& before = rows[i - 2];
    // Two rows back is the same sender's previous message. Its sequence number must grow by that
    // payload plus the 8 header bytes: 1000 with a 20-byte payload leads to 1028. The cast keeps
    // this true when the number wraps at 32 bits.
    if (r.seq != static_cast<std::uint32_t>(before.seq + before.payload.size() + 8) ||
        isDinNegotiationRequest(r.payload))
      return fail();
    if (i == 2) continue;  // SessionSetupReq: its SessionID is not the session's yet

    auto demand = decode(r.payload, Schema::din, request, context);
    if (!demand) return fail();
    if (!*demand) {
      // The first row without a demand after the run has begun ends the run; a demand after that
      // fails the selection.
      if (!selected.empty()) runClosed = true;
      continue;
    }
    if (runClosed || request != (selected.size() % 2 == 0)) return fail();
    SelectedDemand& s = selected.emplace_back(SelectedDemand{r, **demand});
    s.record.req = request;
    s.record.ms = (r.us - opening.us) / 1000;
  }
  // An odd count means that the last request has no response.
  if (selected.empty() || selected.size() % 2 != 0) return fail();
  return selected;
}

}  // namespace ohmbrook::v2g
