/*
 * Feeds CSV text to readPhases and checks the samples it returns, the indexes of each channel's
 * lowest and highest value, and the limits on what it accepts. The helper csv puts the required
 * header before the lines, and rows makes any number of valid ones. Refusals share one error text,
 * so a faulty case has to be right in all other respects to prove its point. The size limits are
 * tested from both sides where the exact edge matters.
 */
#include "desktop/phase_trace.h"

#include <gtest/gtest.h>

#include <string>

#include "base/json.h"

namespace ohmbrook::desktop {
namespace {

const std::string kHeader = "time_s,U_L1_V,U_L2_V,U_L3_V,I_L1_A,I_L2_A,I_L3_A";

// Adds no line feed at the end, so each test decides how its last line ends.
std::string csv(const std::string& lines) { return kHeader + "\n" + lines; }

// `count` lines at one sample per second with fixed values.
std::string rows(std::size_t count) {
  std::string out;
  // The index serves as the time, which keeps the times strictly rising as readPhases demands.
  for (std::size_t i = 0; i < count; ++i) out += std::to_string(i) + ",230,231,229,16,15.5,0\n";
  return out;
}

TEST(ReadPhases, ReadsSamplesAndTheFirstExtremeOfEveryChannel) {
  auto trace = readPhases(csv("0,230,231,0,16,1,0\n"
                              "0.5,229.5,231,0,16,2,0\n"
                              "1e3,231,230,0,15,2,0"));
  ASSERT_TRUE(trace.ok());
  ASSERT_EQ(trace->samples.size(), 3u);
  EXPECT_EQ(trace->samples[2][0], 1000);  // exponent form is a decimal
  // These are sample indexes, not values, and the first one wins a tie. The first voltage runs
  // 230, 229.5, 231, so its lowest is at 1 and its highest at 2. The second runs 231, 231, 230 and
  // has its highest at 0, not 1.
  EXPECT_EQ(trace->min, (std::array<std::int64_t, 6>{1, 2, 0, 2, 0, 0}));
  EXPECT_EQ(trace->max, (std::array<std::int64_t, 6>{2, 0, 0, 0, 1, 0}));
  EXPECT_EQ(base::writeJson(encodeValue(*trace)),
            R"({"samples":[[0,230,231,0,16,1,0],[0.5,229.5,231,0,16,2,0],[1000,231,230,0,15,2,0]],)"
            R"("min":[1,2,0,2,0,0],"max":[2,0,0,0,1,0]})");
}

TEST(ReadPhases, AcceptsTheLineEndsAndMarksItAllows) {
  struct Case {
    const char* why;
    std::string text;
  };
  // Times may be negative as long as they rise, and -0 passes as a current because it is not below
  // zero. One billion itself is allowed in either direction.
  const Case cases[] = {
      {"byte-order mark and Windows line ends", "\xEF\xBB\xBF" + kHeader + "\r\n0,1,1,1,1,1,1\r\n1,2,2,2,2,2,2\r\n"},
      {"no line feed after the last line", csv("0,1,1,1,1,1,1\n1,2,2,2,2,2,2")},
      {"signs, points and exponents", csv("-5,+1.,.5,0,1E-3,1e+2,-0\n-4.5,1,1,1,1,1,1")},
      {"the largest magnitude", csv("-1000000000,1e9,0,0,0,0,0\n1e9,0,0,0,0,0,0")},
  };
  for (const auto& c : cases) EXPECT_TRUE(readPhases(c.text).ok()) << c.why;
}

TEST(ReadPhases, RefusesEveryFaultOfLayoutOrValue) {
  struct Case {
    const char* why;
    std::string text;
  };
  // A valid first sample, so that a case with one faulty line after it is not just refused for
  // having fewer than two samples.
  const std::string good = "0,1,1,1,1,1,1\n";
  const Case cases[] = {
      {"empty", ""},
      {"header alone without line feed", kHeader},
      {"header alone", kHeader + "\n"},
      {"wrong header", "time,U1,U2,U3,I1,I2,I3\n" + good + "1,1,1,1,1,1,1"},
      {"header with a space", "time_s, U_L1_V,U_L2_V,U_L3_V,I_L1_A,I_L2_A,I_L3_A\n" + good + "1,1,1,1,1,1,1"},
      {"carriage returns only", kHeader + "\r0,1,1,1,1,1,1\r1,1,1,1,1,1,1\r"},
      {"one sample", csv(good)},
      {"two line feeds at the end", csv(good + "1,1,1,1,1,1,1\n\n")},
      {"an empty line inside", csv(good + "\n1,1,1,1,1,1,1")},
      {"six fields", csv(good + "1,1,1,1,1,1")},
      {"eight fields", csv(good + "1,1,1,1,1,1,1,1")},
      {"an empty field", csv(good + "1,1,,1,1,1,1")},
      {"hexadecimal", csv(good + "1,0x10,1,1,1,1,1")},
      {"digit groups", csv(good + "1,1_000,1,1,1,1,1")},
      {"a word", csv(good + "1,abc,1,1,1,1,1")},
      {"infinity", csv(good + "1,inf,1,1,1,1,1")},
      {"not a number", csv(good + "1,NaN,1,1,1,1,1")},
      {"out of double range", csv(good + "1,1e400,1,1,1,1,1")},
      {"above a billion", csv(good + "1,1000000000.5,1,1,1,1,1")},
      {"a space in a field", csv(good + "1, 1,1,1,1,1,1")},
      {"a bare exponent", csv(good + "1,1e,1,1,1,1,1")},
      {"negative voltage", csv(good + "1,-0.1,1,1,1,1,1")},
      {"negative current", csv(good + "1,1,1,1,1,1,-2")},
      {"equal times", csv(good + "0,1,1,1,1,1,1")},
      {"time going back", csv("5,1,1,1,1,1,1\n4,1,1,1,1,1,1")},
      {"a line over 256 bytes", csv(good + "1,1,1,1,1,1,1" + std::string(250, '0'))},
      {"over 8 MiB", csv(good + "1,1,1,1,1,1,1\n" + std::string(8u << 20, '\n'))},
  };
  for (const auto& c : cases) {
    auto r = readPhases(c.text);
    ASSERT_FALSE(r.ok()) << c.why;
    EXPECT_EQ(r.error(), "invalid analysis data") << c.why;
  }
}

TEST(ReadPhases, TakesFiftyThousandSamplesAndRefusesOneMore) {
  EXPECT_EQ(readPhases(csv(rows(50'000)))->samples.size(), 50'000u);
  // A line here takes at most 28 bytes, about 1.4 MB in all and far below 8 MiB, so it is the
  // sample count that causes the refusal.
  EXPECT_FALSE(readPhases(csv(rows(50'001))).ok());
}

TEST(ReadPhases, RefusesAMillionRows) {
  // However short its lines, a million rows is over 8 MiB: refused before a line is read.
  std::string text = kHeader + "\n";
  // 14 bytes a line make 14,000,000 bytes, against a limit of 8,388,608.
  for (int i = 0; i < 1'000'000; ++i) text += "1,1,1,1,1,1,1\n";
  EXPECT_FALSE(readPhases(text).ok());
}

TEST(ReadPhases, ALineOf256BytesIsStillALineItsCarriageReturnIncluded) {
  std::string line = "1,1,1,1,1,1,1";
  // The line has 13 bytes, so 243 zeros go in front of the second field's digit. Its value is
  // still 1, which leaves the length as the one thing under test.
  line.insert(2, 256 - line.size(), '0');  // 1,000…01,1,…
  ASSERT_EQ(line.size(), 256u);
  EXPECT_TRUE(readPhases(csv("0,1,1,1,1,1,1\n" + line)).ok());
  // The carriage return is byte 257. The next check takes one zero out, which brings the line with
  // its carriage return back to 256.
  EXPECT_FALSE(readPhases(csv("0,1,1,1,1,1,1\n" + line + "\r\n")).ok());
  EXPECT_TRUE(readPhases(csv("0,1,1,1,1,1,1\n" + line.substr(0, 2) + line.substr(3) + "\r\n")).ok());
}

}  // namespace
}  // namespace ohmbrook::desktop
