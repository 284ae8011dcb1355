/*
 * Runs a whole read, from raw text and capture bytes to finished demand pairs. The protocol name
 * is resolved first, then the decoder token is taken, and the work goes either to the GB/T reader
 * or through wire, an optional choice of conversation, matching or selection, and pairing. Every
 * failure on the capture path is reported as the same invalid-log error, whichever step refused.
 */
#include "v2g/read.h"

#include <optional>

#include "v2g/align.h"
#include "v2g/decoder_token.h"
#include "v2g/din_selection.h"
#include "v2g/error.h"
#include "v2g/event_log.h"
#include "v2g/gbt.h"
#include "v2g/limits.h"
#include "v2g/pairing.h"
#include "v2g/streams.h"
#include "v2g/wire.h"

namespace ohmbrook::v2g {

namespace {

struct Protocol {
  std::string_view name;
  Schema schema;
  std::uint32_t header;
  DemandFamily family;
};
constexpr Protocol kProtocols[] = {
    {"DIN", Schema::din, kHeaderDinIso2, DemandFamily::currentDemand},
    {"ISO2", Schema::iso2, kHeaderDinIso2, DemandFamily::currentDemand},
    {"ISO20", Schema::iso20, kHeaderIso20Dc, DemandFamily::chargeLoop},
};
constexpr std::string_view kCaptureAlone = "DIN-PCAP";
// A CAN log, read without a capture.
constexpr std::string_view kGbt = "GBT2015";

// The pointer leads into the constant table, so it stays valid for the whole run; null means the
// name has no entry.
const Protocol* protocolNamed(std::string_view name) {
  for (const Protocol& p : kProtocols)
    if (p.name == name) return &p;
  return nullptr;
}

base::Expected<std::vector<Pair>> pairsOf(std::string_view text, const Protocol& protocol, bool captureAlone,
                                          std::span<const std::uint8_t> capture, std::int64_t index) {
  const auto fail = [] { return base::unexpected(kInvalidLog); };
  DecoderContext context;
  // One deadline is set before any parsing and shared through the context, so it bounds the read
  // as a whole and not each message.
  context.deadline = std::chrono::steady_clock::now() + kReadDeadline;

  auto records = wire(capture, protocol.header);
  if (!records) return fail();
  // A negative index keeps all records as one conversation. Testing the sign first also keeps the
  // cast to an unsigned index meaningful.
  if (index >= 0) {
    auto conversations = splitStreams(std::move(*records));
    if (!conversations || static_cast<std::size_t>(index) >= conversations->size()) return fail();
    Conversation& chosen = (*conversations)[static_cast<std::size_t>(index)];
    // A non-empty status means the conversation failed a check while being split, so it is not
    // decoded.
    if (!chosen.stream.status.empty()) return fail();
    *records = std::move(chosen.rows);
  }
  auto events = readEventLog(text, protocol.family);
  if (!events) return fail();

  Pairing pairing(captureAlone);
  if (captureAlone) {
    auto selected = selectDin(*records, context);
    if (!selected) return fail();
    for (const SelectedDemand& s : *selected)
      if (!pairing.add(s.record, s.demand)) return fail();
  } else {
    auto aligned = align(std::move(*events), *records);
    if (!aligned) return fail();
    for (const Record& r : *aligned) {
      auto demand = decode(r.payload, protocol.schema, r.req, context);
      // Two things can go wrong here: decoding can fail, or it can succeed without yielding a
      // demand. An aligned row has to yield one, so both end the read.
      if (!demand || !*demand) return fail();
      if (!pairing.add(r, **demand)) return fail();
    }
  }
  return std::move(pairing).finish();
}

}  // namespace

base::Expected<std::vector<Pair>> readSelected(std::string_view text, std::string_view protocolName,
                                               std::span<const std::uint8_t> capture, std::int64_t index) {
  const auto fail = [] { return base::unexpected(kInvalidLog); };
  const bool captureAlone = protocolName == kCaptureAlone;
  if (captureAlone) {
    if (!text.empty()) return fail();
    // The table has no entry for the capture-alone name, so it is looked up as DIN while the flag
    // remembers the difference.
    protocolName = "DIN";
  }
  if (text.size() > kMaxCaptureBytes) return fail();
  const Protocol* protocol = protocolNamed(protocolName);
  // Past this point a null protocol can only mean the GB/T log, which the branch below relies on.
  if (protocol == nullptr && protocolName != kGbt) return fail();
  // The token is a local, so it lives until the read returns. Taking it after the cheap checks
  // means a malformed call never claims it.
  auto token = takeDecoderToken();
  if (!token) return fail();
  if (protocol == nullptr) {
    if (!capture.empty()) return fail();
    return readGBT(text);
  }
  return pairsOf(text, *protocol, captureAlone, capture, index);
}

base::Expected<std::vector<Pair>> ReadStream(std::span<const std::uint8_t> capture, std::int64_t index) {
  // The −1 that readSelected takes for a whole capture is refused here.
  if (index < 0 || index >= static_cast<std::int64_t>(kMaxConversations)) return base::unexpected(kInvalidLog);
  return readSelected("", kCaptureAlone, capture, index);
}

}  // namespace ohmbrook::v2g
