/*
 * Tests how a shared summary is read, checked, written again and handed to a save dialog, and
 * which next step is advised for a finding. Small helpers assemble summaries as raw JSON text, so
 * that a case can break one rule while the rest stays valid. Reading refuses with a single error
 * for all rule breaks; what passes is written in one fixed layout, and that text, not the one
 * received, is what the dialog gets.
 */
#include "desktop/summary_methods.h"

#include <gtest/gtest.h>

#include "answer.h"
#include "desktop/desk.h"
#include "desktop/limits.h"
#include "desktop/shared_summary.h"

namespace ohmbrook::desktop {
namespace {

using base::parseJson;

Answer callDesk(const Desk& desk, const char* method, const std::string& args) {
  return seen(desk.call(base::Context::background(), method, parseJson(args)));
}

constexpr const char* kCoverageFirst = "Check capture coverage first.";

TEST(Incident, EveryFindingHasItsNextStep) {
  struct Case {
    const char* finding;
    std::int64_t coverage;
    bool replyB;
    const char* answer;
  };
  // The first six findings question the capture itself, so a long coverage or a reply in B does
  // not change their answer: a sequence gap with 60'000 and a reply still gets the coverage line.
  // The next five have a fixed answer too. Only a missing reply depends on both numbers: 4'999 is
  // too little, 5'000 is enough, and from there replyB chooses between the last two answers.
  const Case cases[] = {
      {"Sequence gap", 60'000, true, kCoverageFirst},
      {"Repeated sequence number", -1, false, kCoverageFirst},
      {"Invalid transaction event", 0, false, kCoverageFirst},
      {"Duplicate request ID", 0, false, kCoverageFirst},
      {"No request in capture", 9'000, true, kCoverageFirst},
      {"Ambiguous reply", 0, false, kCoverageFirst},
      {"Station fault", 0, false, "Inspect the station fault code."},
      {"Protocol error", 0, false, "Inspect the response and rejection reason."},
      {"Request declined", 0, true, "Inspect the response and rejection reason."},
      {"Reply over 5 s", 0, false, "Compare response times on each side."},
      {"Check clock order", 0, false, "Check clock order"},
      // A missing reply: first whether enough capture follows, then what B recorded.
      {"No reply in capture", 3'000, true, kCoverageFirst},
      {"No reply in capture", 4'999, false, kCoverageFirst},
      {"No reply in capture", -1, true, kCoverageFirst},  // rows without times
      {"No reply in capture", 5'000, true, "Reply recorded in B. Check the connection and completeness of A."},
      {"No reply in capture", 10'000, true, "Reply recorded in B. Check the connection and completeness of A."},
      {"No reply in capture", 10'000, false, "Compare the request with the other log."},
  };
  auto desk = newDesk({});
  for (const Case& c : cases) {
    std::string args = base::writeJson(base::Json::array({c.finding, c.coverage, c.replyB}));
    Answer answer = callDesk(*desk, "Desk.Incident", args);
    EXPECT_EQ(answer.error, "") << args;
    EXPECT_EQ(answer.result, c.answer) << args;
  }
}

TEST(Incident, NamesOutsideTheFindingTableAreRefused) {
  auto desk = newDesk({});
  // Names are matched exactly: another letter case, a trailing space or the name of a session
  // issue is refused rather than answered with a general hint.
  for (const char* finding : {"Missing start", "station fault", "", "No reply in capture "}) {
    EXPECT_EQ(callDesk(*desk, "Desk.Incident", base::writeJson(base::Json::array({finding, 0, false}))).error,
              "invalid finding")
        << finding;
  }
}

// One event as the page writes it, with `member` replaced by `value` when given.
std::string event(const std::string& member = "", const std::string& value = "") {
  // Values are raw JSON, so a text carries its own quotes and a case can insert a wrong type or
  // 2.0 for 2. A member name that isn't listed here replaces nothing and leaves the event valid.
  const std::pair<const char*, std::string> members[] = {
      {"line", "4"},   {"kind", "2"},  {"source", R"("station")"}, {"action", R"("Authorize")"},
      {"pair", "5"},   {"match", "0"}, {"replyB", "0"},            {"issues", R"(["No reply in capture"])"},
  };
  std::string out = "{";
  for (const auto& [name, plain] : members) {
    // The opening brace is the first character, so a longer text means a member is already there
    // and needs a comma.
    if (out.size() > 1) out += ",";
    out += std::string("\"") + name + "\":" + (name == member ? value : plain);
  }
  return out + "}";
}

// The events are pasted between the brackets as they are: one event, several joined by commas, or
// something that is no event at all.
std::string summaryOf(const std::string& events, const std::string& format = "Ohmbrook/1") {
  return R"({"format":")" + format + R"(","events":[)" + events + "]}";
}

// Joins the copies with commas, without brackets: three copies of x give x,x,x, and a count of 0
// gives an empty text.
std::string repeated(const std::string& item, std::size_t count) {
  std::string out;
  for (std::size_t i = 0; i < count; ++i) out += (i ? "," : "") + item;
  return out;
}

TEST(SharedSummary, RefusesEveryRuleBreak) {
  const std::string twelve = repeated(R"("Station fault")", 12);
  // Since all refusals read alike, a case proves its rule only if nothing else in it is wrong;
  // start a new one from summaryOf(event()) and change one thing. A missing line is refused,
  // although a missing pair, match or replyB is read as 0.
  const std::pair<const char*, std::string> cases[] = {
      {"marker of another version", summaryOf(event(), "Ohmbrook/2")},
      {"marker with a space", summaryOf(event(), "Ohmbrook/1 ")},
      {"no marker", R"({"events":[]})"},
      {"marker not a text", R"({"format":1,"events":[]})"},
      {"kind 1", summaryOf(event("kind", "1"))},
      {"kind 7", summaryOf(event("kind", "7"))},
      {"kind as a real number", summaryOf(event("kind", "2.0"))},
      {"line 0", summaryOf(event("line", "0"))},
      {"line 20,001", summaryOf(event("line", "20001"))},
      {"line missing", summaryOf(R"({"kind":2,"source":"server","action":"Reset"})")},
      {"pair -1", summaryOf(event("pair", "-1"))},
      {"match -1", summaryOf(event("match", "-1"))},
      {"replyB 20,001", summaryOf(event("replyB", "20001"))},
      {"letter case of a value matters", summaryOf(event("source", R"("Station")"))},
      {"source outside the three", summaryOf(event("source", R"("cloud")"))},
      {"action with a space", summaryOf(event("action", R"("Boot Notification")"))},
      {"action outside the list", summaryOf(event("action", R"("FirmwareStatusNotification")"))},
      {"a session issue is no finding", summaryOf(event("issues", R"(["Missing start"])"))},
      {"13 issues", summaryOf(event("issues", "[" + twelve + R"(,"Station fault"])"))},
      {"issues not texts", summaryOf(event("issues", "[1]"))},
      {"an event that is not an object", summaryOf("[4]")},
      {"events not an array", R"({"format":"Ohmbrook/1","events":{}})"},
      {"20,001 events", summaryOf(repeated(event(), 20'001))},
      {"not JSON", "Ohmbrook/1"},
      {"a JSON list", "[]"},
      {"truncated", summaryOf(event()).substr(0, 40)},
      {"text past the document", summaryOf(event()) + "x"},
  };
  for (const auto& [why, text] : cases) EXPECT_EQ(decodeSummary(text).error(), "invalid summary") << why;
  // The largest accepted counts, 12 issues and 20,000 events, show that the refusals above begin
  // exactly one further.
  EXPECT_TRUE(decodeSummary(summaryOf(event("issues", "[" + twelve + "]"))).ok());
  EXPECT_TRUE(decodeSummary(summaryOf(repeated(event(), 20'000))).ok());
  // The size is of the text as sent: a valid summary padded past 16 MiB is refused, at 16 MiB taken.
  std::string padded = summaryOf(event());
  // Spaces after the document are legal JSON, so only the length changes between the accepted text
  // and the refused one.
  padded.resize(kMaxSummaryBytes, ' ');
  EXPECT_TRUE(decodeSummary(padded).ok());
  EXPECT_EQ(decodeSummary(padded + " ").error(), "invalid summary");
}

TEST(SharedSummary, IsWrittenAgainInItsOneLayout) {
  // Member names in any case, unknown members, members out of order: all read; what is written
  // is the declared order with two-space indentation, and nothing that was not in the record.
  auto read = decodeSummary(R"({"FORMAT":"Ohmbrook/1","note":"from Ada's laptop","events":[
    {"issues":[],"ReplyB":0,"Match":3,"pair":0,"action":"Other","SOURCE":"unknown","kind":6,"line":1,"id":"secret"},
    {"line":2,"kind":3,"source":"server","action":"Heartbeat"}]})");
  ASSERT_TRUE(read.ok()) << read.error();
  // Absent numbers are written as 0, but absent issues as null, while an empty list stays a list.
  // The unknown note and id are gone, so a stray private text isn't passed on.
  EXPECT_EQ(writeSummary(*read),
            "{\n"
            "  \"format\": \"Ohmbrook/1\",\n"
            "  \"events\": [\n"
            "    {\n"
            "      \"line\": 1,\n      \"kind\": 6,\n      \"source\": \"unknown\",\n      \"action\": \"Other\",\n"
            "      \"pair\": 0,\n      \"match\": 3,\n      \"replyB\": 0,\n      \"issues\": []\n"
            "    },\n"
            "    {\n"
            "      \"line\": 2,\n      \"kind\": 3,\n      \"source\": \"server\",\n      \"action\": \"Heartbeat\",\n"
            "      \"pair\": 0,\n      \"match\": 0,\n      \"replyB\": 0,\n      \"issues\": null\n"
            "    }\n"
            "  ]\n"
            "}");
  // A summary without events is valid, and null keeps it apart from the empty list below.
  auto bare = decodeSummary(R"({"format":"Ohmbrook/1"})");
  ASSERT_TRUE(bare.ok());
  EXPECT_EQ(writeSummary(*bare), "{\n  \"format\": \"Ohmbrook/1\",\n  \"events\": null\n}");
  auto empty = decodeSummary(R"({"format":"Ohmbrook/1","events":[]})");
  EXPECT_EQ(writeSummary(*empty), "{\n  \"format\": \"Ohmbrook/1\",\n  \"events\": []\n}");
}

TEST(SaveSummary, OffersTheCheckedSummaryToTheJsonDialog) {
  auto desk = newDesk({});
  std::vector<std::string> offered;
  bool cancel = false;
  // The bytes arrive as a view and are copied, so they can be compared after the call has
  // returned. Cancel is captured by reference, so setting it later changes the next answer.
  desk->summary = [&](std::string_view bytes) -> Saved {
    offered.emplace_back(bytes);
    return !cancel;
  };
  const std::string text = summaryOf(event());
  // The summary is passed as one JSON string inside the argument list, with its quotes escaped,
  // not as a nested object.
  const std::string args = base::writeJson(base::Json::array({text}));
  EXPECT_EQ(callDesk(*desk, "Desk.SaveSummary", args).result, true);
  ASSERT_EQ(offered.size(), 1u);
  EXPECT_EQ(offered[0], writeSummary(*decodeSummary(text)));
  cancel = true;
  Answer cancelled = callDesk(*desk, "Desk.SaveSummary", args);
  // Cancelling is an ordinary answer, false, and not an error.
  EXPECT_EQ(cancelled.error, "");
  EXPECT_EQ(cancelled.result, false);
  // A refused summary never reaches the dialog.
  EXPECT_EQ(callDesk(*desk, "Desk.SaveSummary", base::writeJson(base::Json::array({summaryOf(event("kind", "7"))})))
                .error,
            "invalid summary");
  // Still the two from the saved and the cancelled call.
  EXPECT_EQ(offered.size(), 2u);
  // An error from the dialog reaches the caller with its own text, unlike the fixed message for a
  // bad summary.
  desk->summary = [](std::string_view) -> Saved { return base::unexpected("disk full"); };
  EXPECT_EQ(callDesk(*desk, "Desk.SaveSummary", args).error, "disk full");
}

// The summary here is valid, so the error can only come from the save function that was left
// unset.
TEST(SaveSummary, WithoutADialogTheSummaryIsInvalid) {
  auto desk = newDesk({});
  EXPECT_EQ(callDesk(*desk, "Desk.SaveSummary", base::writeJson(base::Json::array({summaryOf(event())}))).error,
            "invalid summary");
}

}  // namespace
}  // namespace ohmbrook::desktop
