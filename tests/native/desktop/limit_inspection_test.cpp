/*
 * Checks the function that sorts timed samples into the periods of a schedule and compares them
 * with each period's limit. A row holds the number of samples, the peak, the number of samples
 * above the limit and the peak's position in the sample list. A period runs from its start up to
 * the next start, the last one up to the span.
 */
#include "desktop/limit_inspection.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace ohmbrook::desktop {
namespace {

using Ints = std::vector<std::int64_t>;
using Reals = std::vector<double>;

TEST(InspectLimits, CountsPeaksAndSamplesAboveEachPeriod) {
  struct Case {
    const char* why;
    std::int64_t span;
    Ints starts;
    Reals limits;
    Ints times;
    Reals values;
    std::vector<PeriodRow> want;
  };
  // An empty period reports -1 for both peak and position, which no counted sample can produce,
  // since values below 0 are refused and positions start at 0.
  const double n = -1;
  // Positions refer to the list as passed in, skipped samples included: with times -1, 100, 50 the
  // only counted sample has position 2. In the last row the times 5 and 6 belong to the first
  // period, whose peak 3 is at position 1; 15 goes to the second period and 25 to the third, so
  // the rows follow the schedule and not the order of the samples.
  const Case cases[] = {
      {"a sample at the start is in the first period, one at the span is outside", 1000, {0, 500}, {7400, 3000},
       {0, 1000}, {100, 9999}, {{1, 100, 0, 0}, {0, n, 0, n}}},
      {"a sample on a period's start belongs to that period", 1000, {0, 500}, {7400, 3000}, {499, 500}, {10, 20},
       {{1, 10, 0, 0}, {1, 20, 0, 1}}},
      {"equal after rounding to thousandths is not above; one thousandth more is", 100, {0}, {7400},
       {1, 2, 3}, {7400.0000001, 7400.001, 7399}, {{3, 7400.001, 1, 1}}},
      {"a shared peak keeps the first sample's position", 100, {0}, {50}, {5, 6, 7}, {60, 60, 10},
       {{3, 60, 2, 0}}},
      {"times before 0 or at the span are skipped, not refused", 100, {0}, {5}, {-1, 100, 50}, {1, 2, 3},
       {{1, 3, 0, 2}}},
      {"skipped samples are not checked for range either", 100, {0}, {5}, {-5, 200}, {-1, 2e9}, {{0, n, 0, n}}},
      {"no samples", 10, {0, 3, 9}, {0, 0, 1e9}, {}, {}, {{0, n, 0, n}, {0, n, 0, n}, {0, n, 0, n}}},
      {"a zero limit: any positive sample is above", 10, {0}, {0}, {1, 2}, {0, 0.001}, {{2, 0.001, 1, 1}}},
      {"out-of-order times find their period by search", 30, {0, 10, 20}, {1, 1, 1}, {25, 5, 15, 6},
       {2, 3, 4, 0.5}, {{2, 3, 1, 1}, {1, 4, 1, 2}, {1, 2, 1, 0}}},
  };
  for (const auto& c : cases) {
    auto r = inspectLimits(c.span, c.starts, c.limits, c.times, c.values);
    ASSERT_TRUE(r.ok()) << c.why;
    EXPECT_EQ(r.value(), c.want) << c.why;
  }
}

TEST(InspectLimits, RefusesMalformedSchedulesAndSamples) {
  struct Case {
    const char* why;
    std::int64_t span;
    Ints starts;
    Reals limits;
    Ints times;
    Reals values;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // All refusals share one message, so `why` is what tells a failing row apart. Value ranges
  // matter only for samples inside the span, which is why those rows use time 3 of 10.
  const Case cases[] = {
      {"zero span", 0, {0}, {1}, {}, {}},
      {"no periods", 10, {}, {}, {}, {}},
      {"first start not 0", 10, {5}, {1}, {}, {}},
      {"equal starts", 10, {0, 0}, {1, 1}, {}, {}},
      {"decreasing starts", 10, {0, 5, 4}, {1, 1, 1}, {}, {}},
      {"a start at the span", 10, {0, 10}, {1, 1}, {}, {}},
      {"fewer limits than starts", 10, {0, 5}, {1}, {}, {}},
      {"fewer values than times", 10, {0}, {1}, {1, 2}, {1}},
      {"negative limit", 10, {0}, {-1}, {}, {}},
      {"limit above a billion", 10, {0}, {1e9 + 1}, {}, {}},
      {"NaN limit", 10, {0}, {nan}, {}, {}},
      {"negative sample inside the span", 10, {0}, {1}, {3}, {-0.5}},
      {"NaN sample inside the span", 10, {0}, {1}, {3}, {nan}},
      {"sample above a billion inside the span", 10, {0}, {1}, {3}, {1e9 + 1}},
  };
  for (const auto& c : cases) {
    auto r = inspectLimits(c.span, c.starts, c.limits, c.times, c.values);
    ASSERT_FALSE(r.ok()) << c.why;
    EXPECT_EQ(r.error(), "invalid analysis data") << c.why;
  }
}

TEST(InspectLimits, TakesTheLargestScheduleAndSampleListButNoMore) {
  Ints starts(20'000), times(20'000);
  // Start and time are both i, so every period gets exactly one sample and the last row must point
  // at position 19999.
  for (std::size_t i = 0; i < starts.size(); ++i) starts[i] = times[i] = static_cast<std::int64_t>(i);
  Reals limits(20'000, 10), values(20'000, 11);
  auto r = inspectLimits(20'000, starts, limits, times, values);
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r->back(), (PeriodRow{1, 11, 1, 19'999}));
  // One period too many. The span below grows to 30000 so that the start at 20000 stays inside it
  // and only the count can be the reason for the refusal.
  starts.push_back(20'000);
  limits.push_back(10);
  EXPECT_FALSE(inspectLimits(30'000, starts, limits, {}, {}).ok());
  // One sample too many, this time against a valid schedule of a single period.
  times.push_back(1);
  values.push_back(1);
  EXPECT_FALSE(inspectLimits(20'000, {0}, {1}, times, values).ok());
}

}  // namespace
}  // namespace ohmbrook::desktop
