/*
 * Checks that readEventLog turns the demand rows of an HTML event log into records, or refuses the
 * whole log with kInvalidLog. Recorded sessions give the row counts, while hand-made rows from
 * demandRow and eventRow show single fields, broken rows and limits. Rows must alternate, request
 * first, and their times may be equal but not run backwards, so a helper that builds several rows
 * has to respect both rules.
 */
#include <gtest/gtest.h>

#include "event_log_builder.h"
#include "v2g/error.h"
#include "v2g/event_log.h"
#include "v2g/limits.h"

namespace ohmbrook::v2g {
namespace {

using namespace testing;

// 20 bytes, so the V2GTP length field reads 00000014; the wrong-length case below searches for
// that text and has to change with this size.
const Bytes kExi(20, 0x31);
const std::string kT0 = "2024-02-27T13:26:19.851Z", kT1 = "2024-02-27T13:26:19.853Z";

// Both rows end in a line feed, so calls can be strung together into a longer log.
std::string exchange(const std::string& requestTime = kT0, const std::string& responseTime = kT1) {
  return demandRow(true, requestTime, kExi) + "\n" + demandRow(false, responseTime, kExi) + "\n";
}

TEST(EventLog, ReadsTheDemandRowsOfTheRecordedSessions) {
  struct Case {
    const char* session;
    std::size_t rows;  // 0: refused
  } cases[] = {
      {"bmw-ix-din", 170},
      {"citroen-ec4-din", 124},
      {"byd-atto3-iso2-dc", 216},
      {"mercedes-eqe-iso2-dc", 238},
      // This station's logger writes each message's JSON over many lines: the row is cut at the
      // line feed and no longer matches.
      {"opel-mokka-din-failure", 0},
  };
  for (const auto& c : cases) {
    auto records = readEventLog(readText(fixture(c.session, "eventlog.html")), DemandFamily::currentDemand);
    if (c.rows == 0) {
      EXPECT_FALSE(records) << c.session;
      continue;
    }
    ASSERT_TRUE(records) << c.session;
    ASSERT_EQ(records->size(), c.rows) << c.session;
    for (std::size_t i = 0; i < records->size(); ++i) {
      const Record& r = (*records)[i];
      // Even indexes are requests: a strict alternation that starts with a request.
      EXPECT_EQ(r.req, i % 2 == 0) << c.session << " row " << i;
      EXPECT_FALSE(r.exact);
      // A plausibility floor in epoch milliseconds, in September 2020; a value in seconds would
      // fall far below it.
      EXPECT_GT(r.ms, 1'600'000'000'000);
      EXPECT_EQ(r.us, 0);
      if (i > 0) {
        EXPECT_GT(r.line, (*records)[i - 1].line);
      }
    }
  }
  // A session that stopped before the demand loop has no demand rows at all.
  auto none = readEventLog(readText(fixture("bmw-ix-din-soc-stop", "eventlog.html")), DemandFamily::currentDemand);
  // Success with an empty list, unlike the refusal that rows = 0 stands for in the table above.
  ASSERT_TRUE(none);
  EXPECT_TRUE(none->empty());
}

TEST(EventLog, RecordFieldsOfOneExchange) {
  const std::string text = "<html>\n<tr><td>V2G SessionSetupReq</td></tr>\n" +
                           demandRow(true, "2024-02-27T13:26:19.851999999+01:00", kExi) + "\n" +
                           demandRow(false, "2024-02-27T12:26:19.9Z", Bytes(18, 0x7f));  // last line without a line feed
  auto records = readEventLog(text, DemandFamily::currentDemand);
  ASSERT_TRUE(records);
  ASSERT_EQ(records->size(), 2u);
  EXPECT_EQ((*records)[0].line, 3);
  // 13:26:19 at +01:00 is 12:26:19 UTC, and .851999999 is cut to 851 ms, not rounded to 852.
  // Without the offset this request would lie an hour after its response.
  EXPECT_EQ((*records)[0].ms, 1'709'036'779'851) << "fraction truncated, offset applied";
  EXPECT_EQ((*records)[0].payload, kExi);
  EXPECT_TRUE((*records)[0].req);
  EXPECT_EQ((*records)[1].line, 4);
  EXPECT_EQ((*records)[1].ms, 1'709'036'779'900);
  EXPECT_EQ((*records)[1].payload, Bytes(18, 0x7f));
  EXPECT_FALSE((*records)[1].req);

  auto loop = readEventLog(demandRow(true, kT0, kExi, "DC_ChargeLoop", kHeaderIso20Dc) + "\n" +
                               demandRow(false, kT1, kExi, "DC_ChargeLoop", kHeaderIso20Dc),
                           DemandFamily::chargeLoop);
  ASSERT_TRUE(loop);
  ASSERT_EQ(loop->size(), 2u);
  EXPECT_TRUE((*loop)[0].exact) << "ISO 15118-20 rows must match the capture byte for byte";
}

TEST(EventLog, BrokenDemandRowsFailTheWholeReading) {
  const std::string request = demandRow(true, kT0, kExi);
  std::string twoMarkers = request;
  twoMarkers.insert(twoMarkers.find("</tr>"), "<td>V2G CurrentDemandReq</td>");
  // Claims 21 bytes where 20 follow; the line keeps its length.
  std::string wrongLength = request;
  wrongLength.replace(wrongLength.find("01fe800100000014"), 16, "01fe800100000015");
  // Spaces before the closing tag bring the line to exactly kMaxEventLogLine bytes, line feed not
  // counted.
  std::string padded = request;
  padded.insert(padded.find("</tr>"), std::string(kMaxEventLogLine - request.size(), ' '));
  std::string tooLong = padded + " ";
  // One digit more than the 56 that 8 header bytes and 20 payload bytes need.
  std::string oddHex = request;
  oddHex.insert(oddHex.find("</pre></td> </tr>"), "a");
  struct Case {
    const char* why;
    std::string text;
    bool ok;
  } cases[] = {
      {"one exchange", exchange(), true},
      {"first demand row is a response", demandRow(false, kT0, kExi), false},
      {"request row from the station",
       eventRow("EVSE", kT0, "CurrentDemandReq", hexText(v2gtp(kExi))) + "\n" + demandRow(false, kT1, kExi), false},
      {"response row from the car", request + "\n" + eventRow("CAR", kT1, "CurrentDemandRes", hexText(v2gtp(kExi))),
       false},
      {"two requests in a row", request + "\n" + request, false},
      {"time at the epoch", exchange("1970-01-01T00:00:00Z"), false},
      {"time goes backwards", exchange(kT1, kT0), false},
      {"equal times", exchange(kT0, kT0), true},
      {"time without zone", exchange("2024-02-27T13:26:19.851"), false},
      {"fraction of ten digits", exchange("2024-02-27T13:26:19.8510000000Z"), false},
      {"marker twice on the line", twoMarkers, false},
      {"line of 32768 bytes", padded + "\n" + demandRow(false, kT1, kExi), true},
      {"line of 32769 bytes", tooLong + "\n" + demandRow(false, kT1, kExi), false},
      {"length field disagrees", wrongLength, false},
      {"odd number of hex digits", oddHex, false},
      {"upper-case hex", eventRow("CAR", kT0, "CurrentDemandReq", "01FE8001000000011F"), false},
      {"other header", demandRow(true, kT0, kExi, "CurrentDemand", kHeaderIso20Dc), false},
      {"marker without the row around it", "<p>V2G CurrentDemandReq</p>", false},
      {"hex of 18 digits", demandRow(true, kT0, Bytes(1, 0x80)) + "\n" + demandRow(false, kT1, Bytes(1, 0x80)), true},
      {"hex of 16 digits", eventRow("CAR", kT0, "CurrentDemandReq", "01fe800100000000"), false},
      {"hex of 8208 digits",
       demandRow(true, kT0, Bytes(kMaxExiBytes, 0x11)) + "\n" + demandRow(false, kT1, Bytes(kMaxExiBytes, 0x11)), true},
      {"hex of 8210 digits", demandRow(true, kT0, Bytes(kMaxExiBytes + 1, 0x11)), false},
  };
  for (const auto& c : cases) {
    auto records = readEventLog(c.text, DemandFamily::currentDemand);
    EXPECT_EQ(records.ok(), c.ok) << c.why;
    // The error is read only when there is one; a broken log that was accepted has already failed
    // the check above.
    if (!c.ok && !records) {
      EXPECT_EQ(records.error(), kInvalidLog) << c.why;
    }
  }
}

TEST(EventLog, AtMost20000DemandRows) {
  std::string text;
  // 10000 exchanges make 20000 rows. Equal times are needed here: with the default kT1 each
  // following request would be 2 ms earlier than the response before it.
  for (std::size_t i = 0; i < kMaxEventLogRows / 2; ++i) text += exchange(kT0, kT0);
  auto full = readEventLog(text, DemandFamily::currentDemand);
  ASSERT_TRUE(full);
  EXPECT_EQ(full->size(), kMaxEventLogRows);
  // The extra row is a request after a response and has a later time, so only the row count is
  // wrong.
  EXPECT_FALSE(readEventLog(text + demandRow(true, kT1, kExi), DemandFamily::currentDemand));
}

}  // namespace
}  // namespace ohmbrook::v2g
