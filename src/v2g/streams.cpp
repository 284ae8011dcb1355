/*
 * Sorts captured V2GTP records into TCP conversations and gives each a status that tells whether
 * it can be decoded. Records are taken in capture order: each finds its conversation by route, is
 * compared with any earlier segment of the same identity, and is kept only if new. The checks on
 * negotiation and completeness run after the last record, because they need all rows. Streams
 * wraps this for a raw capture and returns just the summaries.
 */
#include "v2g/streams.h"

#include <map>

#include "v2g/decoder_token.h"
#include "v2g/error.h"
#include "v2g/limits.h"
#include "v2g/negotiation.h"
#include "v2g/wire.h"

namespace ohmbrook::v2g {

namespace {

constexpr const char* kClock = "clock";
constexpr const char* kConflict = "conflict";
constexpr const char* kNegotiation = "negotiation";
constexpr const char* kIncomplete = "incomplete";

// Where a kept segment's payload lives: conversation and row.
struct SegmentAt {
  std::size_t conversation;
  std::size_t row;
};

// Strict alternation, one V2GTP message per TCP segment and no lost segment in either direction.
bool alternatesWithoutGaps(const std::vector<Record>& rows) {
  // Reads the first two rows without a size test, so the caller has to make sure they exist. If
  // these two differ in sender and every later row has the sender of the row two before it, the
  // directions alternate throughout.
  bool whole = rows[1].src != rows[0].src;
  for (std::size_t i = 2; i < rows.size(); ++i) {
    const Record& before = rows[i - 2];
    // The 8 is the V2GTP header, which the payload leaves out. A message at sequence 1000 with a
    // 34-byte payload is followed in its direction by 1042. The cast lets the number wrap at 2^32
    // as TCP does.
    const auto next = static_cast<std::uint32_t>(before.seq + before.payload.size() + 8);
    if (rows[i].src != before.src || rows[i].seq != next) return false;
  }
  return whole;
}

void check(Conversation& c) {
  Stream& s = c.stream;
  s.messages = static_cast<std::int64_t>(c.rows.size());
  // A clock or conflict status found during splitting stays, and returning here leaves the span at
  // 0.
  if (!s.status.empty()) return;
  // The end is the latest packet seen, so a trailing retransmission lengthens the span.
  s.spanMS = (c.lastUS - c.rows.front().us) / 1000;
  if (c.rows.size() < 2 || !isDinNegotiationRequest(c.rows[0].payload) ||
      !isDinNegotiationResponse(c.rows[1].payload)) {
    s.status = kNegotiation;
  } else if (c.rows.size() % 2 != 0 || c.rows.size() < 4 || !alternatesWithoutGaps(c.rows)) {
    s.status = kIncomplete;
  }
}

}  // namespace

base::Json encodeValue(const Stream& stream) {
  base::Json out = base::Json::object();
  out["first"] = stream.first;
  out["last"] = stream.last;
  out["messages"] = stream.messages;
  out["repeats"] = stream.repeats;
  out["spanMS"] = stream.spanMS;
  out["status"] = stream.status;
  return out;
}

base::Expected<std::vector<Conversation>> splitStreams(std::vector<Record> records) {
  std::vector<Conversation> conversations;
  std::map<Route, std::size_t> byRoute;
  std::map<Segment, SegmentAt> segments;
  for (Record& r : records) {
    const Route route{r.src, r.dst};
    auto known = byRoute.find(route);
    if (known == byRoute.end()) {
      if (conversations.size() >= kMaxConversations || r.src == r.dst) return base::unexpected(kInvalidLog);
      known = byRoute.emplace(route, conversations.size()).first;
      // Both directions lead to the same index, so a reply joins the conversation its request
      // opened.
      byRoute.emplace(Route{r.dst, r.src}, conversations.size());
      Conversation& opened = conversations.emplace_back();
      opened.stream.first = r.line;
      opened.lastUS = r.us;
    }
    const std::size_t index = known->second;
    // Taken only after a new conversation may have been appended, since growing the vector would
    // invalidate an earlier reference.
    Conversation& c = conversations[index];
    c.stream.last = r.line;
    // Conflict outranks clock, so a later step back in time does not overwrite it.
    if (r.us < c.lastUS && c.stream.status != kConflict) c.stream.status = kClock;
    c.lastUS = r.us;

    const Segment segment{route, r.seq};
    auto seen = segments.find(segment);
    if (seen != segments.end()) {
      if (conversations[seen->second.conversation].rows[seen->second.row].payload == r.payload) {
        ++c.stream.repeats;
      } else {
        c.stream.status = kConflict;
        c.stream.spanMS = 0;
      }
      continue;
    }
    // The place is stored as indices because both vectors may still grow and move their elements.
    // It has to be noted before the row is appended, while the size still equals the new row's
    // index.
    segments.emplace(segment, SegmentAt{index, c.rows.size()});
    c.rows.push_back(std::move(r));
  }
  if (conversations.empty()) return base::unexpected(kInvalidLog);
  for (Conversation& c : conversations) check(c);
  return conversations;
}

base::Expected<std::vector<Stream>> Streams(std::span<const std::uint8_t> capture) {
  auto token = takeDecoderToken();
  if (!token) return base::unexpected(kInvalidLog);
  auto records = wire(capture, kHeaderDinIso2);
  if (!records) return base::unexpected(records.error());
  auto conversations = splitStreams(std::move(*records));
  if (!conversations) return base::unexpected(conversations.error());
  std::vector<Stream> streams;
  streams.reserve(conversations->size());
  for (const Conversation& c : *conversations) streams.push_back(c.stream);
  return streams;
}

}  // namespace ohmbrook::v2g
