/*
 * Scans an HTML log line by line and turns the rows of one message family into records. A plain
 * substring search picks the lines, a RE2 pattern cuts out side, time, kind and hex, and the row
 * is then checked for size, order, time and header length before the header is dropped. Lines
 * without the marker are only counted; one broken line with it fails the whole read.
 */
#include "v2g/event_log.h"

#include <chrono>
#include <memory>
#include <string>

#include <re2/re2.h>

#include "base/rfc3339.h"
#include "v2g/error.h"
#include "v2g/limits.h"

namespace ohmbrook::v2g {

namespace {

// One row on one line: side, time, message name in bold, the whole V2GTP message as hex.
std::unique_ptr<RE2> rowPattern(std::string_view message, std::string_view headerHex) {
  // The header digits stand inside the last group, so the captured hex starts at the message's
  // first byte and the offsets used later count from there.
  std::string pattern = R"re(<tr class="(CAR|EVSE)">\s*<td>([^<]{20,40})</td>.*?<b>V2G )re" + std::string(message) +
                        R"re((Req|Res)</b>.*?<pre lang="xml">()re" + std::string(headerHex) + R"re([0-9a-f]+)</pre>)re";
  RE2::Options options;
  options.set_encoding(RE2::Options::EncodingLatin1);  // counts bytes; hostile input need not be UTF-8
  options.set_log_errors(false);
  return std::make_unique<RE2>(pattern, options);
}

// Both patterns are compiled on the first call and reused afterwards; the language runs this
// static initialization once even when several threads call at the same time.
const RE2& patternOf(DemandFamily family) {
  static const std::unique_ptr<RE2> currentDemand = rowPattern("CurrentDemand", "01fe8001");
  static const std::unique_ptr<RE2> chargeLoop = rowPattern("DC_ChargeLoop", "01fe8004");
  return family == DemandFamily::currentDemand ? *currentDemand : *chargeLoop;
}

std::size_t occurrences(std::string_view line, std::string_view marker) {
  std::size_t count = 0;
  for (std::size_t at = line.find(marker); at != std::string_view::npos; at = line.find(marker, at + marker.size()))
    ++count;
  return count;
}

int hexDigit(char c) { return c <= '9' ? c - '0' : c - 'a' + 10; }  // the pattern admits only [0-9a-f]

}  // namespace

std::string_view eventLogMarker(DemandFamily family) {
  return family == DemandFamily::currentDemand ? "V2G CurrentDemand" : "V2G DC_ChargeLoop";
}

base::Expected<std::vector<Record>> readEventLog(std::string_view text, DemandFamily family) {
  const auto fail = [] { return base::unexpected(kInvalidLog); };
  const std::string_view marker = eventLogMarker(family);
  const RE2& pattern = patternOf(family);
  std::vector<Record> records;
  std::int64_t lineNumber = 0;
  for (std::size_t start = 0;;) {
    const std::size_t end = text.find('\n', start);
    const std::string_view line = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    ++lineNumber;
    if (line.find(marker) != std::string_view::npos) {
      // The pattern's gaps could join cells of two rows written on one line, so a line with a
      // second marker is refused before matching.
      if (line.size() > kMaxEventLogLine || occurrences(line, marker) != 1 || records.size() >= kMaxEventLogRows)
        return fail();
      re2::StringPiece sidePiece, timePiece, kindPiece, hexPiece;
      if (!RE2::PartialMatch(re2::StringPiece(line.data(), line.size()), pattern, &sidePiece, &timePiece, &kindPiece,
                             &hexPiece))
        return fail();
      const std::string_view side(sidePiece.data(), sidePiece.size()), time(timePiece.data(), timePiece.size()),
          kind(kindPiece.data(), kindPiece.size()), hex(hexPiece.data(), hexPiece.size());
      if (hex.size() < kMinEventLogHex || hex.size() > kMaxEventLogHex || hex.size() % 2 != 0) return fail();
      const bool request = kind == "Req";
      // A request must come from CAR and land on an even index, a response from EVSE on an odd
      // one. A log that begins with a response therefore fails.
      if (request != (side == "CAR") || request != (records.size() % 2 == 0)) return fail();
      const auto parsed = base::parseRfc3339(time);
      if (!parsed) return fail();
      const std::int64_t ms =
          std::chrono::duration_cast<std::chrono::milliseconds>(parsed->time_since_epoch()).count();
      // Equal times are accepted, only a step back is refused.
      if (ms <= 0 || (!records.empty() && ms < records.back().ms)) return fail();

      Bytes message(hex.size() / 2);
      // Two digits make one byte: 1f becomes 1 << 4 | 15, which is 31.
      for (std::size_t i = 0; i < message.size(); ++i)
        message[i] = static_cast<std::uint8_t>(hexDigit(hex[2 * i]) << 4 | hexDigit(hex[2 * i + 1]));
      // Bytes 4 to 7 hold the payload length, highest byte first: 00 00 00 14 means 20, so the
      // message must have 28 bytes. Reading them needs kMinEventLogHex to be at least 16 digits.
      const std::uint32_t length = std::uint32_t{message[4]} << 24 | std::uint32_t{message[5]} << 16 |
                                   std::uint32_t{message[6]} << 8 | std::uint32_t{message[7]};
      if (length != message.size() - 8) return fail();

      Record r;
      r.ms = ms;
      r.payload.assign(message.begin() + 8, message.end());
      r.line = lineNumber;
      r.req = request;
      r.exact = family == DemandFamily::chargeLoop;
      records.push_back(std::move(r));
    }
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return records;
}

}  // namespace ohmbrook::v2g
