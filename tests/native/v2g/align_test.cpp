#include <gtest/gtest.h>

#include <functional>

#include "event_log_builder.h"
#include "v2g/align.h"
#include "v2g/error.h"
#include "v2g/event_log.h"
#include "v2g/limits.h"
#include "v2g/wire.h"

namespace ohmbrook::v2g {
namespace {

using namespace testing;

const Bytes kRequest(20, 0x21), kResponse(24, 0x42);
constexpr std::int64_t kMS = 1'700'000'000'000;

Record packet(bool fromCar, const Bytes& payload, std::int64_t ms) {
  Record r;
  r.src = fromCar ? kCar : kStation;
  r.dst = fromCar ? kStation : kCar;
  r.payload = payload;
  r.ms = ms;
  return r;
}

Record logged(bool request, const Bytes& payload, std::int64_t ms, bool exact = false) {
  Record r;
  r.req = request;
  r.payload = payload;
  r.ms = ms;
  r.exact = exact;
  return r;
}

TEST(Align, EveryDemandRowOfTheRecordedSessionsFindsItsPacket) {
  for (const char* session : {"bmw-ix-din", "citroen-ec4-din", "byd-atto3-iso2-dc", "mercedes-eqe-iso2-dc"}) {
    auto events = readEventLog(readText(fixture(session, "eventlog.html")), DemandFamily::currentDemand);
    auto captured = wire(sessionCapture(session), kHeaderDinIso2);
    ASSERT_TRUE(events && captured) << session;
    auto aligned = align(*events, *captured);
    ASSERT_TRUE(aligned) << session;
    ASSERT_EQ(aligned->size(), events->size());
    std::size_t replaced = 0;
    for (std::size_t j = 0; j < aligned->size(); ++j) {
      const Record& before = (*events)[j];
      const Record& after = (*aligned)[j];
      EXPECT_EQ(after.line, before.line);
      EXPECT_EQ(after.ms, before.ms);
      EXPECT_EQ(after.req, before.req);
      if (after.payload == before.payload) continue;
      // The logger mangles station responses only; requests are logged as sent.
      EXPECT_FALSE(before.req) << session << " line " << before.line;
      ++replaced;
    }
    EXPECT_GT(replaced, 0u) << session << ": every session has mangled responses";
  }
}

TEST(Align, MatchingRules) {
  const Bytes cutResponse(kResponse.begin(), kResponse.begin() + 16);
  struct Case {
    const char* why;
    std::vector<Record> events;
    std::vector<Record> captured;
    bool ok;
  } cases[] = {
      {"one exchange", {logged(true, kRequest, kMS), logged(false, kResponse, kMS + 3)},
       {packet(true, kRequest, kMS), packet(false, kResponse, kMS + 3)}, true},
      {"found after other traffic", {logged(true, kRequest, kMS), logged(false, kResponse, kMS + 3)},
       {packet(true, Bytes(20, 1), kMS), packet(false, Bytes(20, 2), kMS), packet(true, kRequest, kMS),
        packet(false, kResponse, kMS + 3)},
       true},
      {"no rows", {}, {packet(true, kRequest, kMS)}, false},
      {"odd rows", {logged(true, kRequest, kMS)}, {packet(true, kRequest, kMS)}, false},
      {"more rows than packets", {logged(true, kRequest, kMS), logged(false, kResponse, kMS)},
       {packet(true, kRequest, kMS)}, false},
      {"two identical exchanges",
       {logged(true, kRequest, kMS), logged(false, kResponse, kMS)},
       {packet(true, kRequest, kMS), packet(false, kResponse, kMS), packet(true, kRequest, kMS + 1),
        packet(false, kResponse, kMS + 1)},
       false},
      {"logged response cut short", {logged(true, kRequest, kMS), logged(false, cutResponse, kMS)},
       {packet(true, kRequest, kMS), packet(false, kResponse, kMS)}, true},
      {"logged response with a tail", {logged(true, kRequest, kMS), logged(false, kResponse, kMS)},
       {packet(true, kRequest, kMS), packet(false, cutResponse, kMS)}, true},
      {"exact response cut short",
       {logged(true, kRequest, kMS, true), logged(false, cutResponse, kMS, true)},
       {packet(true, kRequest, kMS), packet(false, kResponse, kMS)}, false},
      {"request cut short", {logged(true, Bytes(kRequest.begin(), kRequest.end() - 1), kMS), logged(false, kResponse, kMS)},
       {packet(true, kRequest, kMS), packet(false, kResponse, kMS)}, false},
      {"response of other bytes", {logged(true, kRequest, kMS), logged(false, Bytes(24, 0x43), kMS)},
       {packet(true, kRequest, kMS), packet(false, kResponse, kMS)}, false},
      {"16-byte messages", {logged(true, Bytes(16, 1), kMS), logged(false, Bytes(16, 2), kMS)},
       {packet(true, Bytes(16, 1), kMS), packet(false, Bytes(16, 2), kMS)}, true},
      {"15-byte messages", {logged(true, Bytes(15, 1), kMS), logged(false, Bytes(16, 2), kMS)},
       {packet(true, Bytes(15, 1), kMS), packet(false, Bytes(16, 2), kMS)}, false},
      {"logged 500 ms late", {logged(true, kRequest, kMS + 500), logged(false, kResponse, kMS - 500)},
       {packet(true, kRequest, kMS), packet(false, kResponse, kMS)}, true},
      {"logged 501 ms late", {logged(true, kRequest, kMS), logged(false, kResponse, kMS + 501)},
       {packet(true, kRequest, kMS), packet(false, kResponse, kMS)}, false},
      {"packets out of time order", {logged(true, kRequest, kMS), logged(false, kResponse, kMS)},
       {packet(true, kRequest, kMS), packet(false, kResponse, kMS - 1)}, false},
      {"response in the request's direction", {logged(true, kRequest, kMS), logged(false, kResponse, kMS)},
       {packet(true, kRequest, kMS), packet(true, kResponse, kMS)}, false},
  };
  for (const auto& c : cases) {
    auto aligned = align(c.events, c.captured);
    EXPECT_EQ(aligned.ok(), c.ok) << c.why;
    if (!aligned) {
      EXPECT_EQ(aligned.error(), kInvalidLog) << c.why;
      continue;
    }
    ASSERT_EQ(aligned->size(), c.events.size());
    for (std::size_t j = 0; j < aligned->size(); ++j)
      EXPECT_EQ((*aligned)[j].payload, c.captured[c.captured.size() - c.events.size() + j].payload) << c.why;
  }
}

TEST(Align, AtMost100000Comparisons) {
  // Each offset before the match costs one comparison, the match two.
  const auto capture = [](std::size_t misses) {
    std::vector<Record> captured(misses, packet(true, Bytes(20, 0x99), kMS));
    captured.push_back(packet(true, kRequest, kMS));
    captured.push_back(packet(false, kResponse, kMS));
    return captured;
  };
  const std::vector<Record> events = {logged(true, kRequest, kMS), logged(false, kResponse, kMS)};
  EXPECT_TRUE(align(events, capture(kMaxAlignComparisons - 2)));
  EXPECT_FALSE(align(events, capture(kMaxAlignComparisons - 1)));
}

}  // namespace
}  // namespace ohmbrook::v2g
