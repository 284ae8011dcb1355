#include "desktop/limit_inspection.h"

#include <algorithm>
#include <cmath>

#include "desktop/limits.h"

namespace ohmbrook::desktop {
namespace {

constexpr const char* kInvalid = "invalid analysis data";

bool inRange(double value) { return value >= 0 && value <= kLimitMaxValue; }  // false for NaN

// Thousandths, half away from zero: a sample a hair above the limit after a unit conversion
// is not a breach.
double thousandths(double value) { return std::round(value * 1000); }

}  // namespace

base::Expected<std::vector<PeriodRow>> inspectLimits(std::int64_t span, const std::vector<std::int64_t>& starts,
                                                     const std::vector<double>& limits,
                                                     const std::vector<std::int64_t>& times,
                                                     const std::vector<double>& values) {
  if (span <= 0 || starts.empty() || starts.size() > kLimitMaxPeriods || starts.front() != 0 ||
      limits.size() != starts.size() || values.size() != times.size() || times.size() > kLimitMaxSamples)
    return base::unexpected(kInvalid);
  for (std::size_t i = 0; i < starts.size(); ++i) {
    if (starts[i] >= span || (i > 0 && starts[i] <= starts[i - 1]) || !inRange(limits[i]))
      return base::unexpected(kInvalid);
  }
  std::vector<PeriodRow> rows(starts.size(), PeriodRow{0, -1, 0, -1});
  for (std::size_t j = 0; j < times.size(); ++j) {
    if (times[j] < 0 || times[j] >= span) continue;
    double value = values[j];
    if (!inRange(value)) return base::unexpected(kInvalid);
    // The last period starting at or before the sample; the first starts at 0, so there is one.
    auto period = static_cast<std::size_t>(std::upper_bound(starts.begin(), starts.end(), times[j]) - starts.begin()) - 1;
    PeriodRow& row = rows[period];
    row[0] += 1;
    if (value > row[1]) {
      row[1] = value;
      row[3] = static_cast<double>(j);
    }
    if (thousandths(value) > thousandths(limits[period])) row[2] += 1;
  }
  return rows;
}

}  // namespace ohmbrook::desktop
