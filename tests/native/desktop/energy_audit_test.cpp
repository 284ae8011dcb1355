/*
 * Checks two calculations on plain numbers, without a desk: the difference between metered and
 * billed energy, and the summary of a list of delays with a failure count. Each returns either a
 * value or the one shared error text, so the tests look at ok() before they read the value.
 */
#include "desktop/energy_audit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace ohmbrook::desktop {
namespace {

TEST(EnergyAudit, DifferenceInWattHoursWithoutFloatingPointNoise) {
  struct Case {
    double metered, billed, wh;
  };
  // The comparison is exact, so the result must be rounded to thousandths: 12.35 - 12.345 times
  // 1000 is not exactly 5 in doubles. Half a thousandth goes away from zero, as 7 - 7.0000005
  // gives -0.001.
  const Case cases[] = {
      {12.345, 12.35, 5},     {12.35, 12.345, -5},   {0, 0, 0},      {1e9, 1e9, 0},
      {0.1, 0.3, 200},        {7.0000005, 7, -0.001}, {0, 1e9, 1e12}, {22.123456, 22.1234565, 0.001},
  };
  for (const auto& c : cases) {
    auto r = energyAudit(c.metered, c.billed);
    ASSERT_TRUE(r.ok()) << c.metered << " " << c.billed;
    EXPECT_EQ(r.value(), c.wh) << c.metered << " " << c.billed;
  }
}

TEST(EnergyAudit, RefusesValuesOutsideTheRange) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // NaN has its own rows because every ordering comparison with it is false, so a check for "below
  // 0 or above 1e9" would let it through.
  const double bad[][2] = {{-0.001, 1}, {1, -1}, {1e9 + 1, 0}, {0, 1e10}, {nan, 1}, {1, nan},
                           {std::numeric_limits<double>::infinity(), 1}};
  for (const auto& b : bad) {
    auto r = energyAudit(b[0], b[1]);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.error(), "invalid analysis data");
  }
}

TEST(FirmwareStats, CountsAndNinetyFifthPercentile) {
  struct Case {
    std::vector<std::int64_t> delays;
    std::int64_t failures;
    std::array<std::int64_t, 5> want;
  };
  // Descending order shows that the input need not be sorted. The 95th percentile is the value at
  // rank ceil(0.95 * 20) = 19, which is 19; with three delays the rank is 3, the largest.
  std::vector<std::int64_t> twenty;
  for (int i = 20; i >= 1; --i) twenty.push_back(i);
  const Case cases[] = {
      {{-1, -2, 100, 200, 300}, 1, {5, 1, 1, 3, 300}},
      {twenty, 0, {20, 0, 0, 20, 19}},
      {{42}, 0, {1, 0, 0, 1, 42}},
      {{-1, -2}, 1, {2, 1, 1, 0, -1}},
      {{}, 0, {0, 0, 0, 0, -1}},
      {{0, 0, 5}, 3, {3, 0, 3, 3, 5}},
  };
  for (const auto& c : cases) {
    auto r = firmwareStats(c.delays, c.failures);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.value(), c.want);
  }
}

TEST(FirmwareStats, RefusesInconsistentInput) {
  struct Case {
    std::vector<std::int64_t> delays;
    std::int64_t failures;
  };
  // An entry of -1 has no reply and so cannot have failed: of the three entries in the second row
  // one can, and 2 is too many.
  const Case cases[] = {
      {{-1, -1, 10}, 5},  // only one entry has a reply
      {{-1, -1, 10}, 2},
      {{10}, -1},
      {{-3}, 0},
      {std::vector<std::int64_t>(20'001, 1), 0},
  };
  for (const auto& c : cases) {
    auto r = firmwareStats(c.delays, c.failures);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.error(), "invalid analysis data");
  }
  EXPECT_TRUE(firmwareStats(std::vector<std::int64_t>(20'000, 1), 0).ok());
}

}  // namespace
}  // namespace ohmbrook::desktop
