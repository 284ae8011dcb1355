#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <random>
#include <string>

#include "base/rfc3339.h"
#include "desktop/archive_session_updates.h"

namespace ohmbrook::desktop {
namespace {

// What a sampled value's text must read as: the general parser's value, a "+" allowed in front.
std::optional<double> general(std::string_view text) {
  if (text.size() > 1 && text[0] == '+' && text[1] != '-') text.remove_prefix(1);
  double value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<double> read(std::string_view text) {
  double value = 0;
  return parseArchiveReal(text, value) ? std::optional<double>(value) : std::nullopt;
}

// Plain decimals take a shorter way; it must land on the very same double, to the last bit.
TEST(ArchiveValues, RealsReadAsTheGeneralParserReadsThem) {
  const char* texts[] = {"7000", "0", "0.1", "230.1", "11.04", "0001.500", "123456789012345", "12345678901234.5",
                         "1234567890123456", "9007199254740993", "5.", ".5", "+5", "-5", "+-5", "1e3", "1.2.3",
                         "", "nan", "inf", " 5", "5 ", "0x10"};
  for (const char* text : texts) EXPECT_EQ(read(text), general(text)) << text;
  std::mt19937_64 random(11);
  for (int i = 0; i < 100'000; ++i) {
    std::string text = std::to_string(random() % 1'000'000'000'000'000u);
    text.resize(1 + random() % text.size());
    if (text.size() > 1 && random() % 2) text.insert(1 + random() % (text.size() - 1), ".");
    ASSERT_EQ(read(text), general(text)) << text;
  }
}

std::optional<base::Nanos> time(std::string_view text) {
  base::Nanos at;
  return parseArchiveTime(text, at) ? std::optional<base::Nanos>(at) : std::nullopt;
}

// Plain times take a shorter way too; it must agree with the general parser on every text, the
// impossible dates and the edges of the years it covers included.
TEST(ArchiveValues, TimesReadAsTheGeneralParserReadsThem) {
  const char* texts[] = {"2026-03-01T10:00:00Z", "2024-02-29T23:59:59Z", "2023-02-29T00:00:00Z", "2100-02-29T00:00:00Z",
                         "2000-02-29T12:00:00Z", "1700-01-01T00:00:00Z", "1699-12-31T23:59:59Z", "2199-12-31T23:59:59Z",
                         "2200-01-01T00:00:00Z", "2262-04-11T23:47:16Z", "2262-04-11T23:47:17Z", "1677-09-21T00:12:44Z",
                         "2026-13-01T00:00:00Z", "2026-00-10T00:00:00Z", "2026-04-31T00:00:00Z", "2026-01-00T00:00:00Z",
                         "2026-01-01T24:00:00Z", "2026-01-01T00:60:00Z", "2026-01-01T00:00:60Z", "2026-01-01t00:00:00Z",
                         "2026-01-01T00:00:00z", "2026-01-01T00:00:00.5Z", "2026-01-01T00:00:00+01:00", "2026-1-01T00:00:00Z",
                         "+026-01-01T00:00:00Z", "2026-01-01T0a:00:00Z", "2026-01-01 00:00:00Z", ""};
  for (const char* text : texts) EXPECT_EQ(time(text), base::parseRfc3339(text)) << text;
  std::mt19937 random(5);
  for (int i = 0; i < 100'000; ++i) {
    char text[32];
    std::snprintf(text, sizeof text, "%04lu-%02lu-%02luT%02lu:%02lu:%02luZ", 1650ul + random() % 650, random() % 14,
                  random() % 33, random() % 25, random() % 61, random() % 61);
    ASSERT_EQ(time(text), base::parseRfc3339(text)) << text;
  }
}

}  // namespace
}  // namespace ohmbrook::desktop
