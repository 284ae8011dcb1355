/*
 * Feeds scanArchive texts made of "station: frame" lines and checks the resulting report or the
 * exact error string. Small builders write the requests and replies as JSON, and lines() joins
 * them into one archive. A request and its reply belong together only when station and message id
 * agree, so the order and the ids of the built lines carry the meaning of a case. scanned() takes
 * texts that must be read and hands back the report, while failure() reduces either outcome to a
 * string that a table of cases can compare. The last test scans a generated archive and compares
 * the totals with the counts the generator returns.
 */
#include "desktop/archive_scan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/json.h"
#include "desktop/archive_generator.h"

namespace ohmbrook::desktop {
namespace {

// Ends the last line with a line feed too, so a frame's line number is its index in the list plus
// one.
std::string lines(const std::vector<std::string>& all) {
  std::string text;
  for (const auto& line : all) text += line + "\n";
  return text;
}

// A failed scan is recorded as a test failure with its error text, and the caller goes on with an
// empty report. Use it only where the text has to scan.
ArchiveReport scanned(const std::string& text) {
  auto report = scanArchive(text);
  EXPECT_TRUE(report.ok()) << (report.ok() ? "" : report.error());
  return report.ok() ? std::move(report.value()) : ArchiveReport{};
}

// Folds success into the word "scanned", so one expected string per case covers both outcomes, the
// line number in the error included.
std::string failure(const std::string& text) {
  auto report = scanArchive(text);
  return report.ok() ? "scanned" : report.error();
}

// Builds a MeterValues request with exactly one meterValue entry. The samples are objects already
// joined by commas, without the list's brackets, so an empty string gives an empty list.
std::string meter(const std::string& id, int tx, const std::string& at, const std::string& samples,
                  const std::string& station = "cp") {
  return station + ": [2,\"" + id + "\",\"MeterValues\",{\"connectorId\":1,\"transactionId\":" + std::to_string(tx) +
         ",\"meterValue\":[{\"timestamp\":\"" + at + "\",\"sampledValue\":[" + samples + "]}]}]";
}
// The value is written as JSON text because the scan refuses a number there. Extra members go
// inside the object after the unit, so the string has to begin with its own comma.
std::string power(const std::string& value, const std::string& unit = "W", const std::string& extra = "") {
  return "{\"value\":\"" + value + "\",\"measurand\":\"Power.Active.Import\",\"unit\":\"" + unit + "\"" + extra + "}";
}
// A start carries no transaction id. The session learns it from the reply that started() builds,
// which must have the same message id.
std::string start(const std::string& id, const std::string& at = "2026-03-01T10:00:00Z", int meterStart = 1000) {
  return "cp: [2,\"" + id + "\",\"StartTransaction\",{\"connectorId\":1,\"idTag\":\"T\",\"meterStart\":" +
         std::to_string(meterStart) + ",\"timestamp\":\"" + at + "\"}]";
}
std::string started(const std::string& id, int tx) {
  return "cp: [3,\"" + id + "\",{\"idTagInfo\":{\"status\":\"Accepted\"},\"transactionId\":" + std::to_string(tx) + "}]";
}
// The meter reading is in Wh: with the default start of 1000, a stop at 13345 gives 12.345 kWh.
std::string stop(const std::string& id, int tx, const std::string& at, int meterStop, const std::string& reason) {
  return "cp: [2,\"" + id + "\",\"StopTransaction\",{\"transactionId\":" + std::to_string(tx) +
         ",\"meterStop\":" + std::to_string(meterStop) + ",\"timestamp\":\"" + at + "\",\"reason\":\"" + reason + "\"}]";
}

TEST(ScanArchive, OneSessionFromStartToStopWithItsReportInMemberOrder) {
  const std::string text = lines({
      start("a"), started("a", 7),
      meter("b", 7, "2026-03-01T10:05:00Z", power("11", "kW")), "cp: [3,\"b\",{}]",
      meter("c", 7, "2026-03-01T10:07:00Z", power("4000")), "cp: [3,\"c\",{}]",
      stop("d", 7, "2026-03-01T10:30:00.5Z", 13345, "Local"), "cp: [3,\"d\",{}]",
  });
  ArchiveReport report = scanned(text);
  // The expected numbers follow from the frames: 10:00:00 to 10:30:00.5 is 1800 whole seconds, 11
  // kW is the peak, and the fall to 4 kW two minutes later is the one drop, which also gives the
  // station its alert. The comparison is on text, so renaming or reordering an encoded member
  // fails here.
  EXPECT_EQ(base::writeJson(encodeValue(report)),
            R"({"stations":[{"retries":0,"label":"S01","complete":1,"partial":0,"faults":0,"energy":12.345,"alerts":1}],)"
            R"("sessions":[{"label":"S01","start":"2026-03-01T10:00:00Z","line":1,"connector":1,"energy":12.345,)"
            R"("duration":1800,"peak":11,"samples":2,"drops":1,"compared":0,"above":0,"interrupted":false}],"frames":8})");
  // Every frame of the session, replies included, in file order.
  EXPECT_EQ(report.sessions[0].frames.size(), 8u);
  // The session text holds frames without their station prefix. The first line of the input is the
  // start frame, and the 4 taken off on both sides is the length of "cp: ".
  EXPECT_EQ(archiveSessionText(report, report.sessions[0]).substr(0, text.find('\n') - 4), start("a").substr(4));
}

TEST(ScanArchive, AbsentValuesAreNullsAndAnEmptyListStaysAList) {
  // Transaction 9 has no start, so start is an empty text while energy and duration are null. The
  // sample still counts although its time does not parse: 100 W gives the peak of 0.1 kW.
  ArchiveReport report = scanned(lines({meter("m", 9, "bad time", power("100"))}));
  EXPECT_EQ(base::writeJson(encodeValue(report.sessions.at(0))),
            R"({"label":"S01","start":"","line":1,"connector":1,"energy":null,"duration":null,"peak":0.1,)"
            R"("samples":1,"drops":0,"compared":0,"above":0,"interrupted":false})");
  EXPECT_EQ(base::writeJson(encodeValue(scanned("cp: [2,\"h\",\"Heartbeat\",{}]"))),
            R"({"stations":[{"retries":0,"label":"S01","complete":0,"partial":0,"faults":0,"energy":0,"alerts":0}],)"
            R"("sessions":[],"frames":1})");
}

TEST(ScanArchive, LineRulesAndLimitsAtAndPastEachBound) {
  const std::string beat = "[2,\"h\",\"Heartbeat\",{}]";
  struct Case {
    const char* why;
    std::string text;
    std::string want;  // "scanned" or the error
  };
  auto many = [&](std::size_t count, const std::string& tail) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) text += "\n";
    return text + tail;
  };
  std::string stations128, stations129;
  for (int i = 0; i < 129; ++i) (i < 128 ? stations128 : stations129) += "st" + std::to_string(i) + ": " + beat + "\n";
  stations129 = stations128 + stations129;
  std::string longLine = "cp: [2,\"h\",\"Heartbeat\",{\"pad\":\"";
  // The 3 bytes left out are the closing quote, brace and bracket, so the finished line is 65,537
  // bytes long.
  longLine += std::string(65'537 - longLine.size() - 3, 'x') + "\"}]";
  // Cases come in pairs around a bound where there is one. Length is measured before trimming: a
  // trailing blank or carriage return counts, the line feed does not, which is why one case drops
  // the first letter of the name to make room for "\r". The line limit applies to lines that hold
  // a frame, so blank lines may run past it. The literal "\xE3\x80\x80" is closed before "cp"
  // because a hex escape takes in all hex digits that follow, and "c" is one.
  const Case cases[] = {
      {"only blank lines count no frame", "\n  \n\r\n\t\n", "line 4: invalid analysis data"},
      {"an empty input counts no frame", "", "line 0: invalid analysis data"},
      {"carriage returns and padding are dropped", "  cp : " + beat + " \r\n\xC2\xA0\n", "scanned"},
      {"Unicode spaces around a line and its parts", "\xE3\x80\x80" "cp\xC2\xA0: \xE2\x80\x83" + beat + "\xC2\xA0", "scanned"},
      {"a space of broken UTF-8 after the frame", "cp: " + beat + "\xE2\x80", "line 1: invalid analysis data"},
      {"last line without a line feed", "cp: " + beat, "scanned"},
      {"no space after the colon, a tab or two", "cp:" + beat + "\ncp:\t\t" + beat, "scanned"},
      {"a control character in a station name", "c\x01p: " + beat, "scanned"},
      {"a DEL in a station name", "c\x7Fp: " + beat, "scanned"},
      {"a letter beyond ASCII in a station name", "caf\xC3\xA9-1: " + beat, "scanned"},
      {"a colon as the ninth byte", "abcdefgh:" + beat, "scanned"},
      {"no colon in the first 129 bytes", std::string(140, 'n') + ": " + beat, "line 1: invalid analysis data"},
      {"no colon", "cp " + beat + "\n", "line 1: invalid analysis data"},
      {"empty station name", " : " + beat + "\n", "line 1: invalid analysis data"},
      {"station name of 128 bytes", std::string(128, 'n') + ": " + beat, "scanned"},
      {"station name of 129 bytes", std::string(129, 'n') + ": " + beat, "line 1: invalid analysis data"},
      {"space inside a station name", "cp 1: " + beat, "line 1: invalid analysis data"},
      {"tab inside a station name", "cp\t1: " + beat, "line 1: invalid analysis data"},
      {"invalid UTF-8 in a station name", "c\xFFp: " + beat, "line 1: invalid analysis data"},
      {"invalid UTF-8", "cp: [2,\"h\",\"Heartbeat\",{\"x\":\"\xFF\"}]", "line 1: invalid analysis data"},
      {"line 250,000 holds a frame", many(249'999, "cp: " + beat), "scanned"},
      {"line 250,001 holds a frame", many(250'000, "cp: " + beat), "line 250001: invalid analysis data"},
      {"blank lines past 250,000", "cp: " + beat + "\n" + many(250'010, ""), "scanned"},
      {"128 stations", stations128, "scanned"},
      {"the 129th station", stations129, "line 129: invalid analysis data"},
      {"a line of 65,537 bytes", longLine, "scanned"},
      {"a line of 65,537 bytes with its carriage return", longLine.substr(1) + "\r\n", "scanned"},
      {"a line of 65,538 bytes", longLine + " ", "line 1: invalid analysis data"},
      {"a line of 65,538 bytes with a line feed", longLine + " \n", "line 1: invalid analysis data"},
      {"message id of 36 bytes", "cp: [2,\"" + std::string(36, 'i') + "\",\"Heartbeat\",{}]", "scanned"},
      {"message id of 37 bytes", "cp: [2,\"" + std::string(37, 'i') + "\",\"Heartbeat\",{}]", "line 1: invalid analysis data"},
      {"empty message id", "cp: [2,\"\",\"Heartbeat\",{}]", "line 1: invalid analysis data"},
      {"not JSON", "cp: [2,\"h\",", "line 1: invalid analysis data"},
      {"not an array", "cp: {\"a\":1}", "line 1: invalid analysis data"},
      {"two elements", "cp: [2,\"h\"]", "line 1: invalid analysis data"},
      {"message type as a real", "cp: [2.0,\"h\",\"Heartbeat\",{}]", "line 1: invalid analysis data"},
      {"message type as text", "cp: [\"2\",\"h\",\"Heartbeat\",{}]", "line 1: invalid analysis data"},
      {"message id as a number", "cp: [2,5,\"Heartbeat\",{}]", "line 1: invalid analysis data"},
      {"unknown message type", "cp: [5,\"h\",\"Heartbeat\",{}]", "line 1: invalid analysis data"},
      {"request of three elements", "cp: [2,\"h\",\"Heartbeat\"]", "line 1: invalid analysis data"},
      {"request with an action that is no text", "cp: [2,\"h\",7,{}]", "line 1: invalid analysis data"},
      {"request payload that is no object", "cp: [2,\"h\",\"Heartbeat\",[]]", "line 1: invalid analysis data"},
      {"reply of four elements", "cp: [3,\"h\",{},1]", "line 1: invalid analysis data"},
      {"error reply of four elements", "cp: [4,\"h\",\"E\",\"\"]", "line 1: invalid analysis data"},
      {"error reply of five elements", "cp: [4,\"h\",\"E\",\"\",{}]", "scanned"},
      {"trailing text after the frame", "cp: " + beat + " x", "line 1: invalid analysis data"},
  };
  for (const auto& c : cases) EXPECT_EQ(failure(c.text), c.want) << c.why;
}

TEST(ScanArchive, TheFiveThousandAndFirstSessionFails) {
  std::string text;
  // Each MeterValues names a transaction that no start announced, and so opens a session of its
  // own. The sample lists are empty because only the number of sessions matters here.
  for (int i = 0; i < 5000; ++i) text += meter("m" + std::to_string(i), i, "2026-03-01T10:00:00Z", "") + "\n";
  EXPECT_EQ(scanned(text).sessions.size(), 5000u);
  text += meter("last", 5000, "2026-03-01T10:00:00Z", "") + "\n";
  // The session past the bound fails the whole scan at the line that would open it, instead of
  // being left out of the report.
  EXPECT_EQ(failure(text), "line 5001: invalid analysis data");
}

TEST(ScanArchive, ByteLimitOfTheInput) {
  // Blank lines around one frame, exactly 64 MiB, then one byte more.
  std::string text = "cp: [2,\"h\",\"Heartbeat\",{}]\n";
  // The padding is line feeds only, so it adds no frame and its millions of blank lines do not
  // touch the line limit. The byte count alone decides between the two scans.
  text.resize(64u << 20, '\n');
  EXPECT_TRUE(scanArchive(text).ok());
  text.push_back('\n');
  EXPECT_FALSE(scanArchive(text).ok());
}

TEST(ScanArchive, MemberRulesOfTheDecodedBodies) {
  struct Case {
    const char* why;
    std::string line;
    std::string want;  // "scanned" or the error
  };
  const std::string at = "\"timestamp\":\"2026-03-01T10:00:00Z\"";
  // Wraps a payload in a MeterValues request, an action whose body is decoded. The same wrong type
  // in an action that is not tracked passes, as the DataTransfer case shows.
  auto mv = [&](const std::string& body) { return "cp: [2,\"m\",\"MeterValues\"," + body + "]"; };
  // Types are strict where a member is known: 1.0 is no integer for a connector id or a start
  // period, while a limit takes 7 as well as a real. A null counts as absent, and unknown members
  // may hold anything. The value 9223372036854775808 is one more than a signed 64-bit integer can
  // hold.
  const Case cases[] = {
      {"names in any letter case", mv("{\"TRANSACTIONID\":3,\"MeterValue\":[{" + at + ",\"sampledvalue\":[{\"VALUE\":\"5\",\"Measurand\":\"Power.Active.Import\",\"UNIT\":\"W\"}]}]}"), "scanned"},
      {"unknown members of any type", mv("{\"transactionId\":3,\"vendor\":[1,{\"a\":null}],\"x\":1.5}"), "scanned"},
      {"a sampled value as a number", mv("{\"transactionId\":3,\"meterValue\":[{" + at + ",\"sampledValue\":[{\"value\":5}]}]}"), "line 1: invalid analysis data"},
      {"a connector id as text", mv("{\"transactionId\":3,\"connectorId\":\"1\"}"), "line 1: invalid analysis data"},
      {"a connector id as a real", mv("{\"transactionId\":3,\"connectorId\":1.0}"), "line 1: invalid analysis data"},
      {"a transaction id beyond 64 bits", mv("{\"transactionId\":9223372036854775808}"), "line 1: invalid analysis data"},
      {"a meter value that is no list", mv("{\"transactionId\":3,\"meterValue\":{}}"), "line 1: invalid analysis data"},
      {"null members are absent", mv("{\"transactionId\":3,\"connectorId\":null,\"meterValue\":null}"), "scanned"},
      {"an earlier wrong type fails even when a later member fits", mv("{\"transactionId\":\"3\",\"transactionId\":3}"), "line 1: invalid analysis data"},
      {"a start period of 0.0", "cp: [2,\"p\",\"SetChargingProfile\",{\"connectorId\":1,\"csChargingProfiles\":{\"transactionId\":3,\"chargingSchedule\":{\"chargingSchedulePeriod\":[{\"startPeriod\":0.0}]}}}]", "line 1: invalid analysis data"},
      {"a limit may be any number", "cp: [2,\"p\",\"SetChargingProfile\",{\"csChargingProfiles\":{\"chargingSchedule\":{\"chargingSchedulePeriod\":[{\"startPeriod\":0,\"limit\":7}]}}}]", "scanned"},
      {"a clear with a text id", "cp: [2,\"c\",\"ClearChargingProfile\",{\"id\":\"1\"}]", "line 1: invalid analysis data"},
      {"an untracked action is not decoded", "cp: [2,\"u\",\"DataTransfer\",{\"connectorId\":\"x\"}]", "scanned"},
      {"a reply to no pending request is never decoded", "cp: [3,\"none\",\"text\"]", "scanned"},
  };
  for (const auto& c : cases) EXPECT_EQ(failure(c.line), c.want) << c.why;

  // Of repeated members the last one counts.
  ArchiveReport report = scanned(lines({mv("{\"transactionId\":3,\"TransactionId\":4,\"connectorId\":2,\"connectorid\":5}")}));
  ASSERT_EQ(report.sessions.size(), 1u);
  // Names match in any letter case, so "connectorId" and "connectorid" are one member given twice,
  // and the later 5 replaces the 2.
  EXPECT_EQ(report.sessions[0].Connector, 5);
  // The requests and the stop name the same transaction, so the stop joins the session that the
  // MeterValues opened and does not add a second one.
  report = scanned(lines({mv("{\"transactionId\":4}"), "cp: [3,\"m\",{}]", stop("s", 4, "2026-03-01T10:00:00Z", 0, "Reboot")}));
  EXPECT_EQ(report.sessions.size(), 1u);
}

TEST(ScanArchive, RepliesToTrackedRequestsMustBeObjects) {
  // The pending start makes the reply's payload matter. The same text payload passes in the table
  // above, where no request waits for it.
  EXPECT_EQ(failure(lines({start("a"), "cp: [3,\"a\",\"text\"]"})), "line 2: invalid analysis data");
  // An error reply also answers the start, but its form is different and carries no payload to
  // decode as a result.
  EXPECT_EQ(failure(lines({start("a"), "cp: [4,\"a\",\"InternalError\",\"\",{}]"})), "scanned");
}

TEST(ScanArchive, RetriesOfAnUnansweredRequest) {
  const std::string first = meter("m", 3, "2026-03-01T10:00:00Z", power("5000"));
  // The second and third lines repeat a request still waiting for its reply, and the leading
  // blanks of the third make no difference. The reply ends the wait, so the last line is a new
  // request although its text is the same.
  ArchiveReport report = scanned(lines({first, first, "  " + first, "cp: [3,\"m\",{}]", first}));
  EXPECT_EQ(report.stations[0].Retries, 2);
  // The copies are not the session's; the request after the reply is new and is.
  EXPECT_EQ(report.sessions[0].frames.size(), 3u);
  EXPECT_EQ(report.sessions[0].Samples, 2);
  // The total counts all frames read, the two retries included, unlike the session's own list.
  EXPECT_EQ(report.frames, 5);
  // An id still waiting for its reply may come again only with the same content. One second of
  // difference in the timestamp makes it an error at the second line.
  EXPECT_EQ(failure(lines({first, meter("m", 3, "2026-03-01T10:00:01Z", power("5000"))})),
            "line 2: invalid analysis data");
  // The same id at another station is another request.
  EXPECT_EQ(scanned(lines({first, meter("m", 3, "2026-03-01T10:00:00Z", power("1"), "cp2")})).stations[0].Retries, 0);
}

TEST(ScanArchive, PowerSamplesDropsAndWhatCountsAsOne) {
  struct Case {
    const char* why;
    std::vector<std::string> samples;  // one MeterValues entry each, a minute apart unless given
    // One time of day for each entry of samples, matched by index, so the two lists need the same
    // length.
    std::vector<std::string> times;
    std::int64_t samplesWant, drops;
    double peak;
  };
  // A drop needs a fall to half or less (11,000 W to 5,500 W counts) within five minutes, the
  // fifth included, from a high enough power and at a later time. A sample that fails only these
  // rules still adds to the sample count and the peak. A sample with no location or with "Outlet"
  // is taken. The upper bound is 100,000,000 W after conversion: 100000 kW is taken, 100000001 W
  // is not. Peaks are in kW.
  const Case cases[] = {
      {"half of 11 kW two minutes later", {power("11", "kW"), power("4000")}, {"10:00:00", "10:02:00"}, 2, 1, 11},
      {"the same drop six minutes later", {power("11", "kW"), power("4000")}, {"10:00:00", "10:06:00"}, 2, 0, 11},
      {"exactly five minutes later", {power("11000"), power("5500")}, {"10:00:00", "10:05:00"}, 2, 1, 11},
      {"a drop from 1,900 W", {power("1900"), power("100")}, {"10:00:00", "10:01:00"}, 2, 0, 1.9},
      {"a drop at the end of the transaction", {power("11000"), power("0", "W", ",\"context\":\"Transaction.End\"")}, {"10:00:00", "10:01:00"}, 2, 0, 11},
      {"a sample not after the previous one", {power("11000"), power("1000")}, {"10:00:00", "10:00:00"}, 2, 0, 11},
      {"phase, amps, other places and signed data are no power sample",
       {power("9000", "W", ",\"phase\":\"L1\"") + "," + power("9", "A") + "," + power("9000", "W", ",\"location\":\"Inlet\"") +
            "," + power("9000", "W", ",\"format\":\"SignedData\"") + "," + power("9000", "") + "," + power("x"),
        power("7000", "W", ",\"location\":\"Outlet\"")},
       {"10:00:00", "10:01:00"}, 1, 0, 7},
      {"of two power samples in one entry only the first", {power("3000") + "," + power("9000")}, {"10:00:00"}, 1, 0, 3},
      {"negative, too large and non-finite values", {power("-1") + "," + power("100000001") + "," + power("nan") + "," + power("inf")}, {"10:00:00"}, 0, 0, 0},
      {"the largest power taken", {power("100000", "kW")}, {"10:00:00"}, 1, 0, 100000},
  };
  for (const auto& c : cases) {
    std::vector<std::string> all;
    // The index in the message id keeps the requests apart. With one shared id, the second would
    // be taken for a retry or refused as a conflict, since no reply comes between them.
    for (std::size_t i = 0; i < c.samples.size(); ++i)
      all.push_back(meter("m" + std::to_string(i), 3, "2026-03-01T" + c.times[i] + "Z", c.samples[i]));
    ArchiveReport report = scanned(lines(all));
    ASSERT_EQ(report.sessions.size(), 1u) << c.why;
    const ArchiveSession& s = report.sessions[0];
    EXPECT_EQ(s.Samples, c.samplesWant) << c.why;
    EXPECT_EQ(s.Drops, c.drops) << c.why;
    EXPECT_DOUBLE_EQ(s.Peak, c.peak) << c.why;
    EXPECT_EQ(report.stations[0].Alerts, c.drops > 0 ? 1 : 0) << c.why;
  }
}

TEST(ScanArchive, SessionsAcrossReconnectsUnknownTransactionsAndStops) {
  // No reply to the start: its MeterValues and stop open a session of their own.
  ArchiveReport report = scanned(lines({
      start("a"), meter("b", 7, "2026-03-01T10:01:00Z", power("5000")), "cp: [3,\"b\",{}]",
      stop("c", 7, "2026-03-01T10:30:00Z", 5000, "PowerLoss"), "cp: [3,\"c\",{}]",
  }));
  // Without a reply the start never gets its transaction id, so nothing links it to the later
  // frames for transaction 7. Both sessions stay incomplete, hence the two partial ones below.
  ASSERT_EQ(report.sessions.size(), 2u);
  EXPECT_EQ(report.sessions[0].Start, "2026-03-01T10:00:00Z");
  EXPECT_FALSE(report.sessions[0].complete);
  const ArchiveSession& orphan = report.sessions[1];
  EXPECT_EQ(orphan.Start, "");
  EXPECT_EQ(orphan.Line, 2);
  EXPECT_EQ(orphan.Duration, std::nullopt);
  // The stop gives a meter reading of 5000, but without a start reading there is nothing to
  // subtract it from.
  EXPECT_EQ(orphan.Energy, std::nullopt);
  EXPECT_TRUE(orphan.Interrupted);
  EXPECT_EQ(report.stations[0].Partial, 2);
  // The one alert comes from the session ended by the power loss. The start without a reply raises
  // none.
  EXPECT_EQ(report.stations[0].Alerts, 1);

  struct Case {
    const char* why;
    std::string stopAt;
    int meterStop;
    std::string reason;
    std::optional<std::int64_t> duration;
    std::optional<double> energy;
    bool interrupted;
  };
  // Each stop is measured against a start at 10:00:00Z with the meter at 1000. Duration and energy
  // are judged apart: 09:59:59 leaves no duration but still 2000 - 1000 = 1 kWh, and a reading of
  // 999 leaves no energy but a duration of 0. At 59.999 seconds the fraction is cut, not rounded,
  // so 59 remains.
  const Case cases[] = {
      {"stop before start", "2026-03-01T09:59:59Z", 2000, "Local", std::nullopt, 1.0, false},
      {"stop at the start, meter run backwards", "2026-03-01T10:00:00Z", 999, "Local", 0, std::nullopt, false},
      {"fractions are dropped from the duration", "2026-03-01T10:00:59.999Z", 1000, "EmergencyStop", 59, 0.0, true},
      {"stop time that does not parse", "soon", 1500, "HardReset", std::nullopt, 0.5, true},
  };
  for (const auto& c : cases) {
    // The start is given as 11:00 at an offset of one hour, so the report must turn it into
    // 10:00:00Z and the duration must be taken from that instant.
    report = scanned(lines({start("a", "2026-03-01T11:00:00+01:00"), started("a", 7),
                            stop("b", 7, c.stopAt, c.meterStop, c.reason), "cp: [3,\"b\",{}]"}));
    ASSERT_EQ(report.sessions.size(), 1u) << c.why;
    const ArchiveSession& s = report.sessions[0];
    EXPECT_EQ(s.Start, "2026-03-01T10:00:00Z") << c.why;
    EXPECT_EQ(s.Duration, c.duration) << c.why;
    EXPECT_EQ(s.Energy, c.energy) << c.why;
    EXPECT_EQ(s.Interrupted, c.interrupted) << c.why;
    // A session is complete when it has a duration. The meter that ran backwards does not prevent
    // that, while a stop before the start or a time that does not parse does.
    EXPECT_EQ(report.stations[0].Complete, c.duration ? 1 : 0) << c.why;
  }

  // A frame for another connector of the transaction is not the session's.
  report = scanned(lines({start("a"), started("a", 7),
                          "cp: [2,\"b\",\"MeterValues\",{\"connectorId\":2,\"transactionId\":7,\"meterValue\":[{\"timestamp\":"
                          "\"2026-03-01T10:01:00Z\",\"sampledValue\":[" + power("5000") + "]}]}]"}));
  // The frame for connector 2 names transaction 7 but neither joins that session nor opens
  // another. Only the start and its reply remain in the session's list.
  EXPECT_EQ(report.sessions.size(), 1u);
  EXPECT_EQ(report.sessions[0].Samples, 0);
  EXPECT_EQ(report.sessions[0].frames.size(), 2u);
}

// The shape is a piece of JSON placed inside the profile before its schedule, so it has to end
// with a comma.
std::string profile(const std::string& id, int tx, int level, const std::string& shape,
                    const std::string& periods = "[{\"startPeriod\":0,\"limit\":5000}]", int duration = 3600,
                    const std::string& unit = "W") {
  // The profile id is the stack level plus 10: level 0 has id 10 and level 2 has id 12. The clears
  // by id further down depend on this.
  return "cp: [2,\"" + id + "\",\"SetChargingProfile\",{\"connectorId\":1,\"csChargingProfiles\":{\"chargingProfileId\":" +
         std::to_string(level + 10) + ",\"transactionId\":" + std::to_string(tx) + ",\"stackLevel\":" +
         std::to_string(level) + ",\"chargingProfilePurpose\":\"TxProfile\"," + shape +
         "\"chargingSchedule\":{\"duration\":" + std::to_string(duration) + ",\"chargingRateUnit\":\"" + unit + "\"," +
         "\"chargingSchedulePeriod\":" + periods + "}}}]";
}
// Serves as the reply to a set as well as to a clear, since the message id alone ties it to its
// request.
std::string accepted(const std::string& id) { return "cp: [3,\"" + id + "\",{\"status\":\"Accepted\"}]"; }

TEST(ScanArchive, ChargingLimitsFromProfilesAndTheirRemoval) {
  const std::string relative = "\"chargingProfileKind\":\"Relative\",";
  // Starts a session at 10:00, puts the given frames in, and then samples 6000 W at 10:10 and at
  // 10:50. An hour's limit from the start covers both samples, and half an hour's covers only the
  // first. The result is a copy, so it outlives the report made here.
  auto run = [&](std::vector<std::string> middle) {
    std::vector<std::string> all = {start("a"), started("a", 7)};
    all.insert(all.end(), middle.begin(), middle.end());
    all.push_back(meter("s1", 7, "2026-03-01T10:10:00Z", power("6000")));
    all.push_back(meter("s2", 7, "2026-03-01T10:50:00Z", power("6000")));
    return scanned(lines(all)).sessions.at(0);
  };
  ArchiveSession s = run({profile("p", 7, 0, relative), accepted("p")});
  // The default limit is 5000 W for 3600 seconds, so both samples are compared and both lie above
  // it.
  EXPECT_EQ(s.Compared, 2);
  EXPECT_EQ(s.Above, 2);

  // Each odd shape yields no limit and still removes the one before it at its level.
  const std::vector<std::pair<const char*, std::string>> odd = {
      {"absolute", profile("q", 7, 0, "\"chargingProfileKind\":\"Absolute\",")},
      {"amperes", profile("q", 7, 0, relative, "[{\"startPeriod\":0,\"limit\":5000}]", 3600, "A")},
      {"two periods", profile("q", 7, 0, relative, "[{\"startPeriod\":0,\"limit\":5000},{\"startPeriod\":60,\"limit\":1}]")},
      {"a first period after the start", profile("q", 7, 0, relative, "[{\"startPeriod\":60,\"limit\":5000}]")},
      {"valid from", profile("q", 7, 0, relative + "\"validFrom\":\"2026-03-01T10:00:00Z\",")},
      {"no limit", profile("q", 7, 0, relative, "[{\"startPeriod\":0}]")},
      {"a duration of zero", profile("q", 7, 0, relative, "[{\"startPeriod\":0,\"limit\":1}]", 0)},
      {"a duration over a year", profile("q", 7, 0, relative, "[{\"startPeriod\":0,\"limit\":1}]", 31'536'001)},
  };
  for (const auto& [why, line] : odd) {
    // The good profile comes first and would give two comparisons. Getting 0 shows that the odd
    // one took its place at level 0 instead of being ignored. The last duration in the list is one
    // second more than 365 days.
    s = run({profile("p", 7, 0, relative), accepted("p"), line, accepted("q")});
    EXPECT_EQ(s.Compared, 0) << why;
  }
  // Not accepted: nothing changes.
  s = run({profile("p", 7, 0, relative), accepted("p"), profile("q", 7, 0, "\"chargingProfileKind\":\"Absolute\","),
           "cp: [3,\"q\",{\"status\":\"Rejected\"}]"});
  // Only an accepted reply puts a profile into effect, so the rejected one leaves the earlier
  // limit with both comparisons.
  EXPECT_EQ(s.Compared, 2);

  // Level 2 (7 kW, 30 minutes) wins while in force, then level 0 (5 kW, an hour) applies.
  s = run({profile("p", 7, 0, relative), accepted("p"),
           profile("r", 7, 2, relative, "[{\"startPeriod\":0,\"limit\":7000}]", 1800), accepted("r")});
  EXPECT_EQ(s.Compared, 2);
  // At 10:10 the 6000 W are under level 2's 7000 W. That limit ends at 10:30, so at 10:50 level
  // 0's 5000 W apply and the sample is above.
  EXPECT_EQ(s.Above, 1);

  // A clear with only a stack level removes that level from every active session of the station.
  s = run({profile("p", 7, 0, relative), accepted("p"),
           "cp: [2,\"c\",\"ClearChargingProfile\",{\"stackLevel\":0}]", accepted("c")});
  EXPECT_EQ(s.Compared, 0);
  // The same clear answered with "Unknown" removes nothing, so the limit stays in force for both
  // samples.
  s = run({profile("p", 7, 0, relative), accepted("p"),
           "cp: [2,\"c\",\"ClearChargingProfile\",{\"stackLevel\":0}]", "cp: [3,\"c\",{\"status\":\"Unknown\"}]"});
  EXPECT_EQ(s.Compared, 2);
  // With an id only the profile of that id goes; another purpose leaves TxProfiles alone.
  s = run({profile("p", 7, 0, relative), accepted("p"), "cp: [2,\"c\",\"ClearChargingProfile\",{\"id\":11}]", accepted("c")});
  // The only profile in force has id 10, so a clear for id 11 matches nothing. The next case uses
  // 10 and removes it.
  EXPECT_EQ(s.Compared, 2);
  s = run({profile("p", 7, 0, relative), accepted("p"), "cp: [2,\"c\",\"ClearChargingProfile\",{\"id\":10}]", accepted("c")});
  EXPECT_EQ(s.Compared, 0);
  s = run({profile("p", 7, 0, relative), accepted("p"),
           "cp: [2,\"c\",\"ClearChargingProfile\",{\"chargingProfilePurpose\":\"TxDefaultProfile\"}]", accepted("c")});
  EXPECT_EQ(s.Compared, 2);
  // A clear without a profile in force answers Accepted and changes nothing.
  s = run({"cp: [2,\"c\",\"ClearChargingProfile\",{}]", accepted("c")});
  EXPECT_EQ(s.Compared, 0);
}

TEST(ScanArchive, FaultsAreTransitionsIntoFaulted) {
  // The error code stays "NoError" even for "Faulted", so a fault can be seen only in the status
  // member.
  auto status = [](const std::string& id, int connector, const std::string& state) {
    return "cp: [2,\"" + id + "\",\"StatusNotification\",{\"connectorId\":" + std::to_string(connector) +
           ",\"errorCode\":\"NoError\",\"status\":\"" + state + "\"}]";
  };
  ArchiveReport report = scanned(lines({status("1", 1, "Faulted"), status("2", 1, "Faulted"), status("3", 2, "Faulted"),
                                        status("4", 1, "Available"), status("5", 1, "Faulted")}));
  // The state is kept for each connector. Connector 1 enters the fault twice, with "Available" in
  // between, and connector 2 once; the repeated "Faulted" of connector 1 adds nothing. None of the
  // requests is answered, so the count does not wait for replies.
  EXPECT_EQ(report.stations[0].Faults, 3);
  // A status belongs to no transaction and so opens no session.
  EXPECT_TRUE(report.sessions.empty());
}

TEST(ScanArchive, GeneratedArchiveOfEveryLimitAtOnce) {
  const testing::GeneratedArchive archive = testing::generateArchive(64u << 20, 250'000, 128);
  // Checked before the scan, because an archive of any other size would not stand at the 64 MiB
  // limit. A fatal check stops the test here.
  ASSERT_EQ(archive.text.size(), 64u << 20);
  ArchiveReport report = scanned(archive.text);
  EXPECT_EQ(report.frames, archive.frames);
  EXPECT_EQ(report.sessions.size(), archive.sessions);
  // Fatal, because the loop below indexes the stations up to 127.
  ASSERT_EQ(report.stations.size(), 128u);
  for (std::size_t i = 0; i < 128; ++i) {
    const StationStats& got = report.stations[i];
    const testing::GeneratedStation& want = archive.stations[i];
    EXPECT_EQ(got.Complete, want.complete) << i;
    EXPECT_EQ(got.Partial, want.partial) << i;
    EXPECT_EQ(got.Faults, want.faults) << i;
    EXPECT_EQ(got.Retries, want.retries) << i;
    EXPECT_EQ(got.Alerts, want.alerts) << i;
    // Energy is compared with a tolerance of a few last bits, since sums of doubles can depend on
    // the order of the additions. The counts before it must be equal.
    EXPECT_DOUBLE_EQ(got.Energy, want.energy) << i;
  }
  // Labels are padded to two digits, as in "S01", and grow to three when the number needs it.
  EXPECT_EQ(report.stations.back().Label, "S128");
}

}  // namespace
}  // namespace ohmbrook::desktop
