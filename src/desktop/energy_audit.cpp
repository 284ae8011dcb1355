/*
 * Computes a billing difference and a summary of request delays from plain numbers. Neither
 * function keeps state, and both answer input outside their rules with the same error text.
 */
#include "desktop/energy_audit.h"

#include <algorithm>
#include <cmath>

#include "desktop/limits.h"

namespace ohmbrook::desktop {
namespace {

const char* const kInvalid = "invalid analysis data";

bool inRange(double kwh) { return kwh >= 0 && kwh <= kMaxKwh; }  // false for NaN

}  // namespace

base::Expected<double> energyAudit(double meteredKwh, double billedKwh) {
  if (!inRange(meteredKwh) || !inRange(billedKwh)) return base::unexpected(kInvalid);
  // Whole millionths of a kWh (mWh) first, so 12.35 - 12.345 is 5 Wh and not 4.999999.
  auto billed = static_cast<std::int64_t>(std::round(billedKwh * 1'000'000));
  // At the limit of 1e9 kWh this is 1e15, which fits the integer and is still exact in a double.
  auto metered = static_cast<std::int64_t>(std::round(meteredKwh * 1'000'000));
  return static_cast<double>(billed - metered) / 1000;
}

base::Expected<std::array<std::int64_t, 5>> firmwareStats(const std::vector<std::int64_t>& delays, std::int64_t failures) {
  if (delays.size() > kMaxDelays || failures < 0) return base::unexpected(kInvalid);
  std::int64_t missing = 0;
  std::vector<std::int64_t> timed;
  for (std::int64_t d : delays) {
    if (d == -1) ++missing;
    else if (d == -2) continue;
    else if (d < 0) return base::unexpected(kInvalid);
    else timed.push_back(d);
  }
  // Replies without a usable time still count as answered: delays 120, -1, -2, 300 give 1 missing,
  // 3 answered and 2 timed, so at most 3 failures are accepted.
  auto answered = static_cast<std::int64_t>(delays.size()) - missing;
  if (failures > answered) return base::unexpected(kInvalid);
  std::sort(timed.begin(), timed.end());
  auto n = static_cast<std::int64_t>(timed.size());
  // Nearest rank in integers: 20 timed replies give 1899 / 100 = 18, the 19th smallest. An empty
  // list has no element to index, hence the -1.
  std::int64_t p95 = n == 0 ? -1 : timed[static_cast<std::size_t>((95 * n - 1) / 100)];
  return std::array<std::int64_t, 5>{static_cast<std::int64_t>(delays.size()), missing, failures, n, p95};
}

}  // namespace ohmbrook::desktop
