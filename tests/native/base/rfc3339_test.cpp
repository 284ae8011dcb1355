/*
 * Checks conversion between RFC 3339 text and Nanos, a UTC time point counted in nanoseconds.
 * Parsing applies the offset and gives no value for bad text; formatting writes UTC with a Z.
 * Several cases go through both, so the parsed instant is compared as readable text. The last test
 * works at the limits of the 64-bit count.
 */
#include "base/rfc3339.h"

#include <gtest/gtest.h>

namespace ohmbrook::base {
namespace {

using namespace std::chrono;

// Trailing zeros of the fraction are dropped, so 250 ms becomes .25, and a zero fraction loses its
// point as well.
TEST(Rfc3339, FormatsUtcWithShortestFraction) {
  Nanos base = sys_days{year{2026} / 3 / 1} + hours{10};
  struct Case {
    nanoseconds offset;
    const char* text;
  };
  const Case cases[] = {
      {nanoseconds{0}, "2026-03-01T10:00:00Z"},
      {milliseconds{250}, "2026-03-01T10:00:00.25Z"},
      {nanoseconds{1}, "2026-03-01T10:00:00.000000001Z"},
      {seconds{59} + nanoseconds{120000000}, "2026-03-01T10:00:59.12Z"},
  };
  for (const auto& c : cases) EXPECT_EQ(formatRfc3339(base + c.offset), c.text);
}

TEST(Rfc3339, ParsesOffsetsAndFractions) {
  // The offset is subtracted to reach UTC: 12:30 at +02:30 is 10:00, and below, 00:00 at -01:00 is
  // 01:00.
  auto t = parseRfc3339("2026-03-01T12:30:00.5+02:30");
  ASSERT_TRUE(t);
  EXPECT_EQ(formatRfc3339(*t), "2026-03-01T10:00:00.5Z");
  auto nine = parseRfc3339("2024-02-29T23:59:59.123456789Z");
  ASSERT_TRUE(nine);
  EXPECT_EQ(formatRfc3339(*nine), "2024-02-29T23:59:59.123456789Z");
  EXPECT_EQ(formatRfc3339(*parseRfc3339("2026-01-01T00:00:00-01:00")), "2026-01-01T01:00:00Z");
}

TEST(Rfc3339, RefusesWhatIsNotATime) {
  // 2026 is no leap year, so February 29 fails here while 2024-02-29 parses above. Ten fraction
  // digits are refused, not rounded.
  for (const char* text : {"2026-02-29T00:00:00Z", "2026-13-01T00:00:00Z", "2026-04-31T00:00:00Z",
                           "2026-01-01T24:00:00Z", "2026-01-01T00:60:00Z", "2026-01-01T00:00:60Z",
                           "2026-01-01 00:00:00Z", "2026-01-01T00:00:00", "2026-01-01T00:00:00.Z",
                           "2026-01-01T00:00:00.1234567890Z", "2026-01-01T00:00:00+0100", "2026-01-01T00:00:00z",
                           "2026-01-01T00:00:00Zjunk", "26-01-01T00:00:00Z", ""})
    EXPECT_FALSE(parseRfc3339(text)) << text;
}

// The nanosecond count holds 1677-09-21 to 2262-04-11; beyond it a time is refused, never wrapped.
TEST(Rfc3339, ReadsExactlyToTheEdgesOfTheNanosecondRange) {
  const Nanos earliest = Nanos::min();
  const Nanos latest = Nanos::max();
  struct Case {
    const char* text;
    std::optional<Nanos> expected;
    const char* why;
  };
  // The range applies to the instant in UTC, not to the local time as written: 00:47:16 at +01:00
  // on April 12 is 23:47:16 on April 11, the latest instant. The earliest one also needs care
  // inside the parser: its whole second, 00:12:43, lies below the range, and only the added
  // fraction of .145224192 brings it back in. Turning the seconds into nanoseconds first would
  // overflow.
  const Case cases[] = {
      {"1677-09-21T00:12:43.145224192Z", earliest, "the earliest instant"},
      {"1677-09-21T00:12:43.145224191Z", std::nullopt, "one nanosecond before it"},
      {"2262-04-11T23:47:16.854775807Z", latest, "the latest instant"},
      {"2262-04-11T23:47:16.854775808Z", std::nullopt, "one nanosecond after it"},
      {"0001-01-01T00:00:00Z", std::nullopt, "wrapped to 1754-08-30 once"},
      {"9999-12-31T23:59:59.999999999Z", std::nullopt, "the last four-digit year"},
      {"0000-01-01T00:00:00+23:59", std::nullopt, "the first four-digit year"},
      {"2262-04-11T23:47:16.854775807-00:01", std::nullopt, "a local time in range, later than the range in UTC"},
      {"1677-09-21T00:12:43.145224192+00:01", std::nullopt, "a local time in range, earlier than the range in UTC"},
      {"2262-04-12T00:47:16.854775807+01:00", latest, "a local time past the range, in it in UTC"},
      {"1677-09-20T23:12:43.145224192-01:00", earliest, "a local time before the range, in it in UTC"},
      {"1969-12-31T23:59:59.999999999Z", Nanos{nanoseconds{-1}}, "a fraction just before the epoch"},
      {"2016-12-31T23:59:60Z", std::nullopt, "a leap second is not read"},
  };
  // Two empty results compare equal, so the refused rows need no branch of their own.
  for (const auto& c : cases) EXPECT_EQ(parseRfc3339(c.text), c.expected) << c.text << ": " << c.why;
  EXPECT_EQ(formatRfc3339(earliest), "1677-09-21T00:12:43.145224192Z");
  EXPECT_EQ(formatRfc3339(latest), "2262-04-11T23:47:16.854775807Z");
}

}  // namespace
}  // namespace ohmbrook::base
