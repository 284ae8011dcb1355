/*
 * Reads the numbers, times and power samples found in message bodies and applies them to a
 * session. The parsers set their output only on success, trying a common form first and leaving
 * the rest to a general parser. schedule() keeps at most one limit per stack level, and measure()
 * compares later samples with those limits. Samples must be passed in file order, since each is
 * judged against the last one accepted.
 */
#include "desktop/archive_session_updates.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>

#include "desktop/limits.h"

namespace ohmbrook::desktop {

namespace {

// A drop: from at least this much power...
constexpr double kDropFromWatts = 2'000;
// ...to at most this share of it...
constexpr double kDropShare = 0.5;
// ...between samples at most this far apart.
constexpr std::uint64_t kDropWindowNanos = 300 * std::uint64_t{1000000000};

// Digits with at most one point inside them, fifteen digits at most: both the digits as a whole
// number and the power of ten are exact doubles, so their quotient is the correctly rounded
// value that the general parser gives too.
bool plainDecimal(std::string_view text, double& out) {
  static constexpr double kTens[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  // Sixteen characters leave room for fifteen digits and a point.
  if (text.empty() || text.size() > 16) return false;
  std::uint64_t digits = 0;
  std::size_t point = text.size(), count = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c >= '0' && c <= '9') {
      digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
      ++count;
    } else if (c == '.' && point == text.size() && i > 0 && i + 1 < text.size()) {
      point = i;
    } else {
      return false;
    }
  }
  // Sixteen digits without a point pass the length check and are turned away here.
  if (count > 15) return false;
  const std::size_t decimals = point == text.size() ? 0 : text.size() - point - 1;
  // "12.5" gives digits 125 with one decimal, so 125 / 10.
  out = decimals == 0 ? static_cast<double>(digits) : static_cast<double>(digits) / kTens[decimals];
  return true;
}

}  // namespace

bool parseArchiveReal(std::string_view text, double& out) {
  if (plainDecimal(text, out)) return true;
  // from_chars takes no leading plus, so one is dropped. "+-5" keeps its plus and so fails.
  if (text.size() > 1 && text[0] == '+' && text[1] != '-') text.remove_prefix(1);
  double value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be used, so "12 W" fails; the finite check refuses "inf" and "nan", which
  // from_chars accepts.
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return false;
  out = value;
  return true;
}

bool archiveOutletPower(const ArchiveSampledValue& sample, double& watts) {
  if (sample.Measurand != "Power.Active.Import" || !sample.Phase.empty()) return false;
  if (!sample.Location.empty() && sample.Location != "Outlet") return false;
  if (sample.Format == "SignedData") return false;
  double scale = 0;
  if (sample.Unit == "W") scale = 1;
  else if (sample.Unit == "kW") scale = 1000;
  else return false;
  double value = 0;
  if (!parseArchiveReal(sample.Value, value)) return false;
  // "7.4" in kW becomes 7400 W. The range is checked after scaling, so it is the same for both
  // units.
  double inWatts = value * scale;
  if (inWatts < 0 || inWatts > kArchiveMaxWatts) return false;
  watts = inWatts;
  return true;
}

bool parseArchiveTime(std::string_view text, base::Nanos& out) {
  using namespace std::chrono;
  auto two = [&](std::size_t at) {
    // A character below '0' wraps to a large unsigned value, so one comparison with 10 catches
    // both sides.
    const unsigned high = static_cast<unsigned char>(text[at]) - unsigned{'0'};
    const unsigned low = static_cast<unsigned char>(text[at + 1]) - unsigned{'0'};
    return high < 10 && low < 10 ? static_cast<int>(high * 10 + low) : -1;
  };
  if (text.size() == 20 && text[4] == '-' && text[7] == '-' && text[10] == 'T' && text[13] == ':' &&
      text[16] == ':' && text[19] == 'Z') {
    const int century = two(0), year = two(2), month = two(5), day = two(8);
    const int hour = two(11), minute = two(14), second = two(17);
    // Every instant of the years 1700 to 2199 is a base::Nanos: no range to check.
    if (century >= 17 && century <= 21 && year >= 0 && month >= 0 && day >= 0 && hour >= 0 && hour <= 23 &&
        minute >= 0 && minute <= 59 && second >= 0 && second <= 59) {
      year_month_day date{std::chrono::year{century * 100 + year}, std::chrono::month{static_cast<unsigned>(month)},
                          std::chrono::day{static_cast<unsigned>(day)}};
      // A day that does not exist, such as 2026-02-30, fails at once. A field out of range, such
      // as second 60, goes on to the general parser instead.
      if (!date.ok()) return false;
      out = base::Nanos{sys_days{date}} + hours{hour} + minutes{minute} + seconds{second};
      return true;
    }
  }
  std::optional<base::Nanos> general = base::parseRfc3339(text);
  if (general) out = *general;
  return general.has_value();
}

std::uint64_t archiveSpan(base::Nanos from, base::Nanos to) {
  // The distance can exceed the signed range, but unsigned subtraction still gives it exactly.
  // `to` must not be the earlier time, or the result wraps.
  return static_cast<std::uint64_t>(to.time_since_epoch().count()) -
         static_cast<std::uint64_t>(from.time_since_epoch().count());
}

void schedule(ArchiveSession& session, const ArchiveProfile& profile) {
  if (profile.ChargingProfilePurpose != "TxProfile") return;
  // The old limit goes even when the new profile is one that cannot be followed; otherwise samples
  // would still be compared with a limit no longer in force.
  session.limits.erase(profile.StackLevel);
  const ArchiveSchedule& plan = profile.ChargingSchedule;
  if (!session.startTime || profile.ChargingProfileKind != "Relative") return;
  if (!profile.ValidFrom.empty() || !profile.ValidTo.empty() || plan.ChargingRateUnit != "W") return;
  if (plan.ChargingSchedulePeriod.size() != 1) return;
  if (plan.Duration < 1 || plan.Duration > kArchiveMaxScheduleSeconds) return;
  const ArchiveSchedulePeriod& period = plan.ChargingSchedulePeriod.front();
  if (period.StartPeriod != 0 || !period.Limit || *period.Limit < 0) return;
  // A start near the end of representable time keeps its limit to that end.
  const std::chrono::seconds length(plan.Duration);
  // The comparison subtracts from the maximum because adding first could overflow. A start at
  // 10:00:00 with a duration of 3600 ends at 11:00:00.
  base::Nanos end = *session.startTime > base::Nanos::max() - length ? base::Nanos::max() : *session.startTime + length;
  session.limits[profile.StackLevel] = ArchiveLimitPeriod{profile.ChargingProfileId, *period.Limit, end};
}

void measure(ArchiveSession& session, const ArchiveBody& body) {
  for (const auto& entry : body.MeterValue) {
    if (!entry.power) continue;
    const double p = entry.watts;
    // Only an entry with a power sample needs its time: energy-only meters are common.
    base::Nanos at;
    const bool timed = parseArchiveTime(entry.Timestamp, at);
    session.Peak = std::max(session.Peak, p / 1000);
    ++session.Samples;
    // A sample without a readable time, or not later than the last one, still counts for the peak
    // and the sample total but not for drops or limits.
    if (!timed || (session.last && at <= *session.last)) continue;
    // 7400 W and then 3000 W a minute later is a drop, as 3000 is at most 3700. The reading at the
    // end of a transaction is exempt, since power falls there anyway.
    if (entry.context != "Transaction.End" && session.last && session.prev >= kDropFromWatts &&
        p <= kDropShare * session.prev && archiveSpan(*session.last, at) <= kDropWindowNanos)
      ++session.Drops;
    session.last = at;
    session.prev = p;
    // The highest stack level still running decides. If level 2 ended at 11:00 and level 0 runs
    // until 12:00, a sample at 11:30 is compared with level 0. A limit no longer holds at its end
    // time itself.
    for (auto level = session.limits.rbegin(); level != session.limits.rend(); ++level) {
      if (level->first < 0) break;
      if (level->second.end <= at) continue;
      ++session.Compared;
      // Power equal to the limit is not above it.
      if (p > level->second.watts) ++session.Above;
      break;
    }
  }
}

}  // namespace ohmbrook::desktop
