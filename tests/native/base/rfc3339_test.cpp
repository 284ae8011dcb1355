#include "base/rfc3339.h"

#include <gtest/gtest.h>

namespace ohmbrook::base {
namespace {

using namespace std::chrono;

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
  auto t = parseRfc3339("2026-03-01T12:30:00.5+02:30");
  ASSERT_TRUE(t);
  EXPECT_EQ(formatRfc3339(*t), "2026-03-01T10:00:00.5Z");
  auto nine = parseRfc3339("2024-02-29T23:59:59.123456789Z");
  ASSERT_TRUE(nine);
  EXPECT_EQ(formatRfc3339(*nine), "2024-02-29T23:59:59.123456789Z");
  EXPECT_EQ(formatRfc3339(*parseRfc3339("2026-01-01T00:00:00-01:00")), "2026-01-01T01:00:00Z");
}

TEST(Rfc3339, RefusesWhatIsNotATime) {
  for (const char* text : {"2026-02-29T00:00:00Z", "2026-13-01T00:00:00Z", "2026-04-31T00:00:00Z",
                           "2026-01-01T24:00:00Z", "2026-01-01T00:60:00Z", "2026-01-01T00:00:60Z",
                           "2026-01-01 00:00:00Z", "2026-01-01T00:00:00", "2026-01-01T00:00:00.Z",
                           "2026-01-01T00:00:00.1234567890Z", "2026-01-01T00:00:00+0100", "2026-01-01T00:00:00z",
                           "2026-01-01T00:00:00Zjunk", "26-01-01T00:00:00Z", ""})
    EXPECT_FALSE(parseRfc3339(text)) << text;
}

}  // namespace
}  // namespace ohmbrook::base
