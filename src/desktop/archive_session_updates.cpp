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

const ArchiveSampledValue* activePowerSample(const ArchiveBody& body, const ArchiveMeterValue& entry, double& watts) {
  for (std::size_t i = entry.firstSample; i < entry.firstSample + entry.samples; ++i) {
    const ArchiveSampledValue& sample = body.sampled[i];
    if (sample.Measurand != "Power.Active.Import" || !sample.Phase.empty()) continue;
    if (!sample.Location.empty() && sample.Location != "Outlet") continue;
    if (sample.Format == "SignedData") continue;
    double scale = 0;
    if (sample.Unit == "W") scale = 1;
    else if (sample.Unit == "kW") scale = 1000;
    else continue;
    std::optional<double> value = parseArchiveReal(sample.Value);
    if (!value) continue;
    double inWatts = *value * scale;
    if (inWatts < 0 || inWatts > kArchiveMaxWatts) continue;
    watts = inWatts;
    return &sample;
  }
  return nullptr;
}

}  // namespace

std::optional<double> parseArchiveReal(std::string_view text) {
  if (text.size() > 1 && text[0] == '+' && text[1] != '-') text.remove_prefix(1);
  double value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::uint64_t archiveSpan(base::Nanos from, base::Nanos to) {
  return static_cast<std::uint64_t>(to.time_since_epoch().count()) -
         static_cast<std::uint64_t>(from.time_since_epoch().count());
}

void schedule(ArchiveSession& session, const ArchiveProfile& profile) {
  if (profile.ChargingProfilePurpose != "TxProfile") return;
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
  base::Nanos end = *session.startTime > base::Nanos::max() - length ? base::Nanos::max() : *session.startTime + length;
  session.limits[profile.StackLevel] = ArchiveLimitPeriod{profile.ChargingProfileId, *period.Limit, end};
}

void measure(ArchiveSession& session, const ArchiveBody& body) {
  for (const auto& entry : body.MeterValue) {
    double p = 0;
    const ArchiveSampledValue* sample = activePowerSample(body, entry, p);
    if (!sample) continue;
    // Only an entry with a power sample needs its time: energy-only meters are common.
    std::optional<base::Nanos> at = base::parseRfc3339(entry.Timestamp);
    session.Peak = std::max(session.Peak, p / 1000);
    ++session.Samples;
    if (!at || (session.last && *at <= *session.last)) continue;
    if (sample->Context != "Transaction.End" && session.last && session.prev >= kDropFromWatts &&
        p <= kDropShare * session.prev && archiveSpan(*session.last, *at) <= kDropWindowNanos)
      ++session.Drops;
    session.last = at;
    session.prev = p;
    for (auto level = session.limits.rbegin(); level != session.limits.rend(); ++level) {
      if (level->first < 0) break;
      if (level->second.end <= *at) continue;
      ++session.Compared;
      if (p > level->second.watts) ++session.Above;
      break;
    }
  }
}

}  // namespace ohmbrook::desktop
