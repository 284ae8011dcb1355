#include <gtest/gtest.h>

#include <functional>

#include "event_log_builder.h"
#include "v2g/decoder_token.h"
#include "v2g/demand.h"
#include "v2g/error.h"
#include "v2g/read.h"
#include "v2g/streams.h"
#include "v2g/wire.h"

namespace ohmbrook::v2g {
namespace {

using namespace testing;

TEST(ReadSelected, DemandPairsOfTheRecordedSessions) {
  struct Case {
    const char* session;
    const char* protocol;
    std::size_t pairs;
    std::int64_t firstRequest, firstLine;
    double firstTarget, tenthTarget;
  } cases[] = {
      {"bmw-ix-din", "DIN", 85, 1'709'040'379'851, 75, 3, 11.2},
      {"citroen-ec4-din", "DIN", 62, 1'709'210'305'974, 65, 0, 10.2},
      {"byd-atto3-iso2-dc", "ISO2", 108, 1'681'831'935'424, 79, 23, 23},
      {"mercedes-eqe-iso2-dc", "ISO2", 119, 1'681'831'165'033, 56, 6, 25},
  };
  for (const auto& c : cases) {
    auto pairs = readSelected(readText(fixture(c.session, "eventlog.html")), c.protocol, sessionCapture(c.session), -1);
    ASSERT_TRUE(pairs) << c.session;
    ASSERT_EQ(pairs->size(), c.pairs) << c.session;
    const Pair& first = pairs->front();
    EXPECT_EQ(first.request, c.firstRequest) << c.session;
    EXPECT_EQ(first.line, c.firstLine) << c.session;
    EXPECT_EQ(first.target, c.firstTarget) << c.session;
    EXPECT_EQ((*pairs)[10].target, c.tenthTarget) << c.session;
    for (const Pair& p : *pairs) {
      EXPECT_FALSE(p.relative);
      EXPECT_EQ(p.outputLine, 0);
      EXPECT_GE(p.response, p.request);
      EXPECT_EQ(p.present, 0) << "this station reports no current throughout";
    }
  }
}

}  // namespace
}  // namespace ohmbrook::v2g
