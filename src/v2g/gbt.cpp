/*
 * Turns the text of a CAN log into demand/status pairs. readGBT picks the parser from the first
 * line; readCsv and readCandump both walk the text with forEachLine, pass over identifiers they do
 * not use, and hand the bytes of the rest to one Reader. The Reader carries the state between
 * frames: an open demand and the latest battery status, until a status frame closes them into a
 * Pair. Frames must arrive in log order, and finish() comes last because it moves the pairs out.
 * CSV tolerates unpaired demands and statuses and counts them, while candump refuses them.
 */
#include "v2g/gbt.h"

#include <cstdint>
#include <optional>
#include <string>

#include <re2/re2.h>

#include "v2g/error.h"
#include "v2g/limits.h"

namespace ohmbrook::v2g {

namespace {

using Frame = std::vector<std::uint8_t>;

// The two log forms differ in how they stamp time and in how they pad short frames.
enum class Form { candump, csv };

std::string_view trimmed(std::string_view s) {
  const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; };
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  return s;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// An empty string gives an empty frame, which Reader::frame then refuses by length; an odd digit
// count or a non-hex character gives nullopt.
std::optional<Frame> hexBytes(std::string_view hex) {
  if (hex.size() % 2 != 0) return std::nullopt;
  Frame out(hex.size() / 2);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const int high = hexDigit(hex[2 * i]), low = hexDigit(hex[2 * i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    out[i] = static_cast<std::uint8_t>(high << 4 | low);
  }
  return out;
}

// Digits only, no sign; nullopt past `limit`.
std::optional<std::int64_t> decimal(std::string_view text, std::int64_t limit) {
  if (text.empty()) return std::nullopt;
  std::int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    // Tests for overflow before multiplying. With limit 25 and value 2, a next digit 5 passes
    // since (25 - 5) / 10 is 2, while 6 is refused since (25 - 6) / 10 is 1.
    if (value > (limit - (c - '0')) / 10) return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

std::uint32_t le16(const Frame& f, std::size_t at) { return std::uint32_t{f[at]} | std::uint32_t{f[at + 1]} << 8; }

// Voltage and current of a BCL or CCS: 0.1 V per bit, 0.1 A per bit from −400 A, shown so that
// charging current is positive.
struct Electrical {
  double volts = 0, amps = 0;
};
std::optional<Electrical> electrical(const Frame& f) {
  const std::uint32_t volts = le16(f, 0), amps = le16(f, 2);
  // Raw current runs downwards: 4000 is 0 A, 3000 is 100 A and 0 is 400 A. Anything above 4000
  // would come out negative and is refused, as is a voltage above 1000 V.
  if (volts > 10'000 || amps > 4000) return std::nullopt;
  return Electrical{volts / 10.0, (4000.0 - amps) / 10.0};
}

// Frame lengths as sent; the CSV export pads every frame to 8 bytes with zeros.
bool demandLength(const Frame& f, Form form) {
  return f.size() == 5 || (form == Form::csv && f.size() == 8 && f[5] == 0 && f[6] == 0 && f[7] == 0);
}
bool statusLength(const Frame& f, Form form) {
  return f.size() == 7 || (f.size() == 8 && (f[7] == 0xFF || (form == Form::csv && f[7] == 0)));
}

const RE2& candumpPattern() {
  // Compiled once, on first use. Exactly six fraction digits are required, which readCandump
  // relies on when it joins them to the seconds, and at most 16 data digits, or 8 bytes.
  static const RE2 pattern(R"re(^\( *([0-9]{1,10})\.([0-9]{6})\)\s+([A-Za-z0-9_.-]{1,32})\s+([0-9a-fA-F]{3,8})#([a-fA-F0-9]{0,16})$)re",
                           RE2::Latin1);
  return pattern;
}

std::string_view view(const re2::StringPiece& piece) { return {piece.data(), piece.size()}; }

std::string upper(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

bool used(std::string_view id) { return id == kGbtDemandId || id == kGbtStatusId || id == kGbtBatteryId; }

// Pairs frames in log order; every rule broken fails the whole read.
class Reader {
 public:
  explicit Reader(Form form) : form_(form) {}

  // A candump log's times are microseconds; relative ones count from its first frame.
  void setRelative(bool relative) { relative_ = relative; }

  base::Expected<void> frame(std::int64_t line, std::string_view id, std::int64_t time, const Frame& data) {
    const auto fail = [] { return base::unexpected(kInvalidLog); };
    // Times must rise strictly, so two used frames with the same stamp fail the log; passed-over
    // identifiers never get here.
    if (time <= lastTime_) return fail();
    lastTime_ = time;
    // electrical() reads bytes 0 to 3 and the demand branch byte 4, so shorter frames must go
    // first.
    if (data.size() <= 4) return fail();
    if (id == kGbtBatteryId) {
      // The length test comes first because it guarantees the seven bytes indexed here and below.
      if (!statusLength(data, form_) || data[1] > 250 || data[1] < data[3]) return fail();
      ++batteryFrames_;
      // Both values carry an offset of 50, so raw 75 becomes 25. A newer status replaces one not
      // yet attached; lag stays 0 until a pair takes it.
      battery_ = BatteryStatus{line, data[3] - 50, data[1] - 50, (data[6] >> 4) & 3, 0};
      batteryTime_ = time;
      return {};
    }
    const auto values = electrical(data);
    if (!values) return fail();
    if (id == kGbtDemandId) {
      if (!demandLength(data, form_) || (data[4] != 1 && data[4] != 2)) return fail();
      if (waiting_ && form_ == Form::candump) return fail();  // two demands without a status between
      ++demandFrames_;
      Pair p;
      p.line = line;
      p.request = time / 1000;
      p.target = values->amps;
      p.targetV = values->volts;
      p.gbtMode = data[4];
      // In CSV this may overwrite a demand that got no status; that one stays counted in
      // demandFrames_ and so shows up as unpaired.
      waiting_ = p;
      demandTime_ = time;
      return {};
    }
    if (!statusLength(data, form_)) return fail();
    const int permission = data[6] & 3;
    if (permission > 1) return fail();
    ++statusFrames_;
    // A gap of exactly kGbtWindow still pairs. In CSV a status that is late or has no demand is
    // only counted, and a late demand is dropped.
    if (!waiting_ || time - demandTime_ > kGbtWindow) {
      if (form_ == Form::candump) return fail();
      waiting_.reset();
      return {};
    }
    if (pairs_.size() >= kMaxGbtPairs) return fail();
    Pair p = std::move(*waiting_);
    waiting_.reset();
    p.response = time / 1000;
    // Only absolute candump times keep the millisecond values set above; the others go back to the
    // log's own units, and elapsedUS tells microseconds from CSV units.
    if (form_ == Form::csv || relative_) {
      p.request = demandTime_;
      p.response = time;
      p.relative = true;
      p.elapsedUS = form_ == Form::candump;
    }
    p.present = values->amps;
    p.presentV = values->volts;
    p.stop = permission == 0;
    p.outputLine = line;
    if (battery_ && time - batteryTime_ <= kGbtWindow) {
      p.bsm = *battery_;
      p.bsm->lag = time - batteryTime_;
    }
    // Cleared even when too old to attach, so one battery status serves at most one pair.
    battery_.reset();
    pairs_.push_back(std::move(p));
    return {};
  }

  base::Expected<std::vector<Pair>> finish() && {
    if (pairs_.empty() || (form_ == Form::candump && waiting_)) return base::unexpected(kInvalidLog);
    const auto made = static_cast<std::int64_t>(pairs_.size());
    // Totals for the whole log sit on the first pair alone: 12 demands and 10 pairs give
    // unpairedBCL 2.
    pairs_.front().bsmCount = batteryFrames_;
    pairs_.front().unpairedBCL = demandFrames_ - made;
    pairs_.front().unpairedCCS = statusFrames_ - made;
    return std::move(pairs_);
  }

 private:
  Form form_;
  bool relative_ = false;
  std::int64_t lastTime_ = -1;
  std::optional<Pair> waiting_;
  std::int64_t demandTime_ = 0;
  std::optional<BatteryStatus> battery_;
  std::int64_t batteryTime_ = 0;
  std::int64_t batteryFrames_ = 0, demandFrames_ = 0, statusFrames_ = 0;
  std::vector<Pair> pairs_;
};

// Calls `each(number, line)` for every non-empty trimmed line; stops at the first error.
template <class Each>
base::Expected<void> forEachLine(std::string_view text, Each each) {
  std::int64_t number = 0;
  for (std::size_t start = 0;;) {
    const std::size_t end = text.find('\n', start);
    const std::string_view line =
        trimmed(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    ++number;
    if (!line.empty()) {
      if (line.size() > kMaxGbtLine) return base::unexpected(kInvalidLog);
      auto done = each(number, line);
      if (!done) return done;
    }
    if (end == std::string_view::npos) return {};
    start = end + 1;
  }
}

base::Expected<std::vector<Pair>> readCsv(std::string_view text) {
  const auto fail = [] { return base::unexpected(kInvalidLog); };
  Reader reader(Form::csv);
  auto read = forEachLine(text, [&](std::int64_t number, std::string_view line) -> base::Expected<void> {
    if (number == 1) return {};
    std::string_view fields[5];
    std::size_t count = 0;
    for (std::size_t start = 0;;) {
      const std::size_t comma = line.find(',', start);
      if (count == 5) return fail();
      fields[count++] = line.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
      if (comma == std::string_view::npos) break;
      start = comma + 1;
    }
    if (count != 5) return fail();
    if (fields[1] != "Exd") return {};
    const std::string id = upper(fields[3]);
    if (!used(id)) return {};
    // Up to 2^53 - 1, where a double still holds every whole number exactly.
    const auto time = decimal(fields[2], (std::int64_t{1} << 53) - 1);
    if (!time) return fail();
    std::string hex;
    for (char c : fields[4])
      if (c != ' ') hex += c;
    const auto data = hexBytes(hex);
    if (!data) return fail();
    return reader.frame(number, id, *time, *data);
  });
  if (!read) return base::unexpected(read.error());
  return std::move(reader).finish();
}

base::Expected<std::vector<Pair>> readCandump(std::string_view text) {
  const auto fail = [] { return base::unexpected(kInvalidLog); };
  Reader reader(Form::candump);
  std::optional<bool> relative;
  std::optional<std::string> iface;
  auto read = forEachLine(text, [&](std::int64_t number, std::string_view line) -> base::Expected<void> {
    re2::StringPiece secondsPiece, microsPiece, ifacePiece, idPiece, dataPiece;
    if (!RE2::FullMatch(re2::StringPiece(line.data(), line.size()), candumpPattern(), &secondsPiece, &microsPiece,
                        &ifacePiece, &idPiece, &dataPiece))
      return fail();
    const std::string_view seconds = view(secondsPiece), micros = view(microsPiece);
    // 1700000000 is absolute, 12 and 0000000012 are relative. The first non-empty line decides,
    // whatever its identifier, and every later one must agree.
    const bool isRelative = seconds.size() <= 9 || seconds.front() == '0';
    if (!relative) {
      relative = isRelative;
      reader.setRelative(isRelative);
      if (isRelative && (seconds.find_first_not_of('0') != std::string_view::npos || micros != "000000"))
        return fail();  // a relative log counts from its first frame
    } else if (*relative != isRelative) {
      return fail();
    }
    const std::string id = upper(view(idPiece));
    if (!used(id)) return {};
    // Only used frames pin the interface; other identifiers may come from another one.
    if (!iface) iface = std::string(view(ifacePiece));
    else if (*iface != view(ifacePiece)) return fail();
    // Joining the digits gives microseconds: 12 and 345678 become 12345678.
    const auto time = decimal(std::string(seconds) + std::string(micros), INT64_MAX);
    const auto data = hexBytes(view(dataPiece));
    if (!time || !data) return fail();
    return reader.frame(number, id, *time, *data);
  });
  if (!read) return base::unexpected(read.error());
  return std::move(reader).finish();
}

}  // namespace

base::Expected<std::vector<Pair>> readGBT(std::string_view text) {
  constexpr std::string_view bom = "\xEF\xBB\xBF";
  // The mark must go before the header comparison, which would otherwise miss and send a CSV
  // export to the candump parser.
  if (text.substr(0, bom.size()) == bom) text.remove_prefix(bom.size());
  const std::string_view first = trimmed(text.substr(0, text.find('\n')));
  return first == kGbtCsvHeader ? readCsv(text) : readCandump(text);
}

}  // namespace ohmbrook::v2g
