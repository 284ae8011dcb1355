#include <gtest/gtest.h>

#include "gbt_log_builder.h"
#include "v2g/error.h"
#include "v2g/gbt.h"
#include "v2g/read.h"

namespace ohmbrook::v2g {
namespace {

using namespace testing;

constexpr std::int64_t kStart = 1'735'689'600'000'000;  // 2025-01-01T00:00:00Z in µs

// Three demand exchanges 250 ms apart: the BCL F6 0E D8 0E 02 (383 V, 20 A, constant current),
// then CV at 30 A; a BSM ahead of the first two CCS, the last CCS reports an output stop.
std::vector<CanFrame> session(std::int64_t start, std::int64_t unit = 1) {
  const auto at = [&](std::int64_t us) { return start + us / unit; };
  return {
      bsm(at(0), 75, 70),  // 25 °C / 20 °C, permission on
      bcl(at(10'000), 3830, 3800, 2),
      ccs(at(20'000), 3810, 3805),
      bsm(at(240'000), 76, 71, 0),
      bcl(at(250'000), 3900, 3700, 1),
      ccs(at(260'000), 3890, 3702),
      bcl(at(500'000), 3900, 3700, 1),
      ccs(at(510'000), 3895, 4000, 0),
  };
}

TEST(ReadGBT, CandumpPairsEachDemandWithTheNextStatus) {
  auto pairs = readGBT(candump(session(kStart)));
  ASSERT_TRUE(pairs);
  ASSERT_EQ(pairs->size(), 3u);
  const Pair& first = (*pairs)[0];
  EXPECT_EQ(first.targetV, 383);
  EXPECT_EQ(first.target, 20);
  EXPECT_EQ(first.gbtMode, 2);
  EXPECT_EQ(first.presentV, 381);
  EXPECT_EQ(first.present, 19.5);
  EXPECT_EQ(first.line, 2);
  EXPECT_EQ(first.outputLine, 3);
  EXPECT_EQ(first.request, (kStart + 10'000) / 1000) << "Unix ms";
  EXPECT_EQ(first.response, (kStart + 20'000) / 1000);
  EXPECT_FALSE(first.relative);
  EXPECT_FALSE(first.elapsedUS);
  EXPECT_FALSE(first.stop);
  ASSERT_TRUE(first.bsm);
  EXPECT_EQ(first.bsm->line, 1);
  EXPECT_EQ(first.bsm->high, 25);
  EXPECT_EQ(first.bsm->low, 20);
  EXPECT_EQ(first.bsm->permission, 1);
  EXPECT_EQ(first.bsm->lag, 20'000);
  EXPECT_EQ(first.bsmCount, 2);
  EXPECT_EQ(first.unpairedBCL, 0);
  EXPECT_EQ(first.unpairedCCS, 0);

  EXPECT_EQ((*pairs)[1].gbtMode, 1);
  EXPECT_EQ((*pairs)[1].target, 30);
  ASSERT_TRUE((*pairs)[1].bsm);
  EXPECT_EQ((*pairs)[1].bsm->permission, 0);
  EXPECT_EQ((*pairs)[1].bsm->lag, 20'000);
  EXPECT_EQ((*pairs)[1].bsmCount, 0) << "counts ride on the first pair only";
  EXPECT_FALSE((*pairs)[2].bsm) << "the BSM went with the pair before";
  EXPECT_TRUE((*pairs)[2].stop);
  EXPECT_EQ((*pairs)[2].present, 0);
}

TEST(ReadGBT, TimesOfEachLogForm) {
  struct Case {
    const char* why;
    std::string log;
    std::int64_t request, response;
    bool relative, elapsedUS;
  } cases[] = {
      {"absolute candump: Unix ms", candump(session(kStart)), (kStart + 10'000) / 1000, (kStart + 20'000) / 1000,
       false, false},
      {"relative candump: µs from the first frame", candump(session(0), true), 10'000, 20'000, true, true},
      {"CSV: SYS_MS as read", csv(session(5'000'000, 1000)), 5'000'010, 5'000'020, true, false},
  };
  for (const auto& c : cases) {
    auto pairs = readGBT(c.log);
    ASSERT_TRUE(pairs) << c.why;
    ASSERT_EQ(pairs->size(), 3u) << c.why;
    EXPECT_EQ(pairs->front().request, c.request) << c.why;
    EXPECT_EQ(pairs->front().response, c.response) << c.why;
    EXPECT_EQ(pairs->front().relative, c.relative) << c.why;
    EXPECT_EQ(pairs->front().elapsedUS, c.elapsedUS) << c.why;
  }
}

TEST(ReadGBT, BothLogFormsOfOneSessionGiveTheSamePairs) {
  auto fromCandump = readGBT(candump(session(kStart)));
  // The same frames in SYS_MS units; lines move down one for the CSV header.
  auto fromCsv = readGBT(csv(session(0, 1)));
  ASSERT_TRUE(fromCandump && fromCsv);
  ASSERT_EQ(fromCandump->size(), fromCsv->size());
  for (std::size_t i = 0; i < fromCsv->size(); ++i) {
    Pair a = (*fromCandump)[i], b = (*fromCsv)[i];
    b.line -= 1;
    b.outputLine -= 1;
    if (b.bsm) b.bsm->line -= 1;
    a.request = b.request, a.response = b.response, a.relative = b.relative;
    EXPECT_EQ(encodeValue(a).dump(), encodeValue(b).dump()) << "pair " << i;
  }
}

TEST(ReadGBT, PairAsJson) {
  auto pairs = readGBT(candump(session(0), true));
  ASSERT_TRUE(pairs);
  EXPECT_EQ(encodeValue(pairs->front()).dump(),
            R"({"bsm":{"line":1,"low":20,"high":25,"permission":1,"lag":20000},"bsmCount":2,"elapsedUS":true,)"
            R"("relative":true,"unpairedBCL":0,"unpairedCCS":0,"gbtMode":2,"outputLine":3,"targetV":383.0,)"
            R"("presentV":381.0,"dynamic":false,"evMaxKW":0.0,"stationMaxKW":0.0,"evExportKW":0.0,)"
            R"("stationExportKW":0.0,"voltageLimit":false,"bpt":false,"request":10000,"response":20000,)"
            R"("target":20.0,"present":19.5,"currentLimit":false,"powerLimit":false,"line":2})");
}

TEST(ReadGBT, CsvPairsWhatItCanAndCountsTheRest) {
  // Starts with a CCS, then two BCL in a row (the later one counts), a CCS too late for its
  // BCL, and a row of another kind that would otherwise break the pairing.
  const std::vector<CanFrame> frames = {
      ccs(100, 3800, 3800),       bcl(200, 3800, 3800),        bcl(300, 3810, 3790),
      ccs(310, 3800, 3790),       bcl(1'000, 3800, 3800),      ccs(60'000, 3800, 3800),
      bcl(70'000, 3800, 3780),    ccs(70'010, 3800, 3780),
  };
  std::string log = csv(frames);
  log += csvLine(99, bcl(70'020, 3800, 3800), "Std") + "\n";
  auto pairs = readGBT(log);
  ASSERT_TRUE(pairs);
  ASSERT_EQ(pairs->size(), 2u);
  EXPECT_EQ((*pairs)[0].line, 4) << "the second of two BCL in a row";
  EXPECT_EQ((*pairs)[0].target, 21);
  EXPECT_EQ((*pairs)[1].line, 8);
  EXPECT_EQ(pairs->front().unpairedBCL, 2);
  EXPECT_EQ(pairs->front().unpairedCCS, 2);
  EXPECT_EQ(pairs->front().bsmCount, 0);

  // The same frames as candump text are refused.
  EXPECT_FALSE(readGBT(candump(frames)));
}

TEST(ReadGBT, LinesPassedOver) {
  const auto frames = session(kStart);
  struct Case {
    const char* why;
    std::string log;
  } cases[] = {
      {"a leading byte-order mark and CRLF line ends", "\xEF\xBB\xBF" + [&] {
         std::string out;
         for (const auto& f : frames) out += candumpLine(f) + "\r\n";
         return out;
       }()},
      {"blank lines and another identifier", "\n" + candumpLine({"18FF50E5", kStart - 5, {1, 2, 3}}, false, "vcan9") +
                                                 "\n\n" + candump(frames)},
      {"a short identifier in lower case elsewhere", "(1735689599.000000) can0 7df#0201\n" + candump(frames)},
  };
  for (const auto& c : cases) {
    auto pairs = readGBT(c.log);
    ASSERT_TRUE(pairs) << c.why;
    EXPECT_EQ(pairs->size(), 3u) << c.why;
  }
}

TEST(ReadGBT, BatteryStatusOnlyWhenRecent) {
  auto pairs = readGBT(candump({bsm(kStart, 70, 70), bcl(kStart + 10'000, 3800, 3800),
                                ccs(kStart + 50'001, 3800, 3800)}));
  ASSERT_TRUE(pairs);
  EXPECT_FALSE(pairs->front().bsm) << "50.001 ms before the CCS";
  pairs = readGBT(candump({bsm(kStart, 70, 70), bcl(kStart + 10'000, 3800, 3800), ccs(kStart + 50'000, 3800, 3800)}));
  ASSERT_TRUE(pairs && pairs->front().bsm);
  EXPECT_EQ(pairs->front().bsm->lag, 50'000);
}

TEST(ReadGBT, CsvPaddingOfShortFrames) {
  // The export pads with zeros; a CCS or BSM sent as 8 bytes ends in FF in either form.
  auto padded = session(0, 1);
  padded[2].data.push_back(0xFF);
  padded[0].data.push_back(0xFF);
  EXPECT_TRUE(readGBT(csv(padded)));
  auto fromCandump = session(kStart);
  fromCandump[2].data.push_back(0xFF);
  fromCandump[0].data.push_back(0xFF);
  EXPECT_TRUE(readGBT(candump(fromCandump)));
  // A BCL whose padding is not zero is not a 5-byte frame.
  std::string log = csv(session(0, 1));
  const auto at = log.find("F6 0E D8 0E 02 00 00 00");
  ASSERT_NE(at, std::string::npos);
  log.replace(at, 23, "F6 0E D8 0E 02 00 00 01");
  EXPECT_FALSE(readGBT(log));
}

TEST(ReadGBT, RefusedLogs) {
  const auto frames = session(kStart);
  const auto with = [&](std::size_t index, const CanFrame& replacement) {
    auto copy = frames;
    copy[index] = replacement;
    return candump(copy);
  };
  const auto withData = [&](std::size_t index, std::vector<std::uint8_t> data) {
    auto copy = frames[index];
    copy.data = std::move(data);
    return with(index, copy);
  };
  const std::string good = candump(frames);
  struct Case {
    const char* why;
    std::string log;
  } cases[] = {
      {"empty", ""},
      {"only battery status", candump({bsm(kStart, 70, 70)})},
      {"starts with a CCS", candump({ccs(kStart, 3800, 3800), bcl(kStart + 10, 3800, 3800), ccs(kStart + 20, 3800, 3800)})},
      {"two BCL in a row", candump({bcl(kStart, 3800, 3800), bcl(kStart + 10, 3800, 3800), ccs(kStart + 20, 3800, 3800)})},
      {"a BCL left waiting", good + candumpLine(bcl(kStart + 600'000, 3800, 3800)) + "\n"},
      {"a CCS 50.001 ms after its BCL", candump({bcl(kStart, 3800, 3800), ccs(kStart + 50'001, 3800, 3800)})},
      {"two used frames at one time", with(2, ccs(kStart + 10'000, 3810, 3805))},
      {"time going back", with(2, ccs(kStart + 5'000, 3810, 3805))},
      {"relative log not starting at zero", candump(session(1), true)},
      {"10-digit and shorter seconds mixed", candumpLine(frames[0]) + "\n(001.000000) can0 181056F4#F60ED80E02\n"},
      {"relative then absolute", candump(session(0), true) + candumpLine(bsm(kStart, 70, 70)) + "\n"},
      {"another identifier off the pattern", "(1735689599.000000) can0 18FF50E5 01 02\n" + good},
      {"a line over 128 bytes", good + std::string(129, 'x') + "\n"},
      {"used frames on two interfaces", candumpLine(frames[0], false, "can1") + "\n" + good.substr(good.find('\n') + 1)},
      {"CCS permission bit 1", withData(2, {0xE2, 0x0E, 0xDD, 0x0E, 0x0C, 0x00, 0x02})},
      {"CCS of 5 bytes, short of its permission byte", withData(2, {0xE2, 0x0E, 0xDD, 0x0E, 0x0C})},
      {"CCS of 6 bytes", withData(2, {0xE2, 0x0E, 0xDD, 0x0E, 0x0C, 0x00})},
      {"CCS of 8 bytes padded with 0 outside the CSV export", withData(2, {0xE2, 0x0E, 0xDD, 0x0E, 0x0C, 0x00, 0x01, 0x00})},
      {"BCL of 6 bytes", withData(1, {0xF6, 0x0E, 0xD8, 0x0E, 0x02, 0x00})},
      {"BCL mode 3", withData(1, {0xF6, 0x0E, 0xD8, 0x0E, 0x03})},
      {"BCL over 1000 V", withData(1, {0x11, 0x27, 0xD8, 0x0E, 0x02})},
      {"BCL current raw over 4000", withData(1, {0xF6, 0x0E, 0xA1, 0x0F, 0x02})},
      {"CCS over 1000 V", withData(2, {0x11, 0x27, 0xDD, 0x0E, 0x0C, 0x00, 0x01})},
      {"BSM hottest over 250 raw", withData(0, {3, 251, 7, 70, 2, 0, 0x10})},
      {"BSM hottest below coldest", withData(0, {3, 69, 7, 70, 2, 0, 0x10})},
      {"a used frame of 4 bytes", withData(0, {3, 75, 7, 70})},
      {"odd hex", good + "(1735689601.000000) can0 181356F4#0375074602001\n"},
  };
  for (const auto& c : cases) {
    auto pairs = readGBT(c.log);
    ASSERT_FALSE(pairs) << c.why;
    EXPECT_EQ(pairs.error(), kInvalidLog) << c.why;
  }
}

TEST(ReadGBT, RefusedCsvRows) {
  const std::string good = csv(session(0, 1));
  struct Case {
    const char* why;
    std::string row;
  } cases[] = {
      {"four fields", "9,Exd,900000,181356F4"},
      {"six fields", "9,Exd,900000,181356F4,03 4B 07 46 02 00 10 00,x"},
      {"a signed time", "9,Exd,-900000,181356F4,03 4B 07 46 02 00 10 00"},
      {"a time of 2^53", "9,Exd,9007199254740992,181356F4,03 4B 07 46 02 00 10 00"},
      {"bad hex", "9,Exd,900000,181356F4,03 4B 07 46 02 00 10 0G"},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(readGBT(good + c.row + "\n")) << c.why;
  }
  EXPECT_TRUE(readGBT(good + "9,Exd,9007199254740991,181356F4,03 4B 07 46 02 00 10 00\n")) << "2^53 - 1";
  EXPECT_TRUE(readGBT(good + "9,Std,-1,181356F4,zz\n")) << "rows of another kind are not read";
}

TEST(ReadSelected, GbtLogThroughTheReadingEntry) {
  auto pairs = readSelected(candump(session(kStart)), "GBT2015", {}, -1);
  ASSERT_TRUE(pairs);
  EXPECT_EQ(pairs->size(), 3u);
}

}  // namespace
}  // namespace ohmbrook::v2g
