#include "lab/settings.h"

#include <gtest/gtest.h>

#include "base/context.h"
#include "lab/lab.h"
#include "lab/scenario.h"

namespace ohmbrook::lab {
namespace {

TEST(Scenario, TenNamesWithTheirSubprotocol) {
  for (const char* name : {"normal", "gap", "blocked", "fault", "late"}) {
    auto plain = parseScenario(name);
    auto prefixed = parseScenario(std::string("201-") + name);
    ASSERT_TRUE(plain && prefixed) << name;
    EXPECT_EQ(plain->name, name);
    EXPECT_EQ(plain->subprotocol, "ocpp1.6");
    EXPECT_EQ(prefixed->name, name);
    EXPECT_EQ(prefixed->subprotocol, "ocpp2.0.1");
  }
}

TEST(Scenario, OtherNamesAreUnknownBeforeAnythingStarts) {
  for (const char* name : {"201-", "201", "Normal", "", "201-201-normal", "normal ", "201-Gap"}) {
    EXPECT_FALSE(parseScenario(name)) << name;
    auto outcome = run(base::Context::background(), name);
    ASSERT_FALSE(outcome) << name;
    EXPECT_EQ(outcome.error().text, "unknown lab scenario") << name;
  }
}

TEST(Settings, AtPrefersTheChosenSample) {
  Settings settings = builtInSettings();
  EXPECT_EQ(settings.at(4), 4);
  settings.sample = 7;
  EXPECT_EQ(settings.at(4), 7);
}

TEST(Settings, CustomRefusesEveryBoundAndTheBlockedScenario) {
  const Settings good{11000, 60, 3, 5200};
  struct Case {
    const char* what;
    Settings settings;
    bool valid;
  };
  const Case cases[] = {
      {"peak 999", {999, 60, 3, 5200}, false},   {"peak 1000", {1000, 60, 3, 5200}, true},
      {"peak 22000", {22000, 60, 3, 5200}, true}, {"peak 22001", {22001, 60, 3, 5200}, false},
      {"interval 0", {11000, 0, 3, 5200}, false}, {"interval 1", {11000, 1, 3, 5200}, true},
      {"interval 600", {11000, 600, 3, 5200}, true}, {"interval 601", {11000, 601, 3, 5200}, false},
      {"sample 0", {11000, 60, 0, 5200}, false},  {"sample 1", {11000, 60, 1, 5200}, true},
      {"sample 10", {11000, 60, 10, 5200}, true}, {"sample 11", {11000, 60, 11, 5200}, false},
      {"delay 99", {11000, 60, 3, 99}, false},    {"delay 100", {11000, 60, 3, 100}, true},
      {"delay 8000", {11000, 60, 3, 8000}, true}, {"delay 8001", {11000, 60, 3, 8001}, false},
  };
  for (const auto& c : cases) EXPECT_EQ(withinBounds(c.settings), c.valid) << c.what;
  for (const char* name : {"blocked", "201-blocked"}) {
    auto outcome = custom(base::Context::background(), name, good);
    ASSERT_FALSE(outcome) << name;
    EXPECT_EQ(outcome.error().text, "invalid lab settings");
  }
  auto outcome = custom(base::Context::background(), "normal", Settings{999, 60, 3, 5200});
  ASSERT_FALSE(outcome);
  EXPECT_EQ(outcome.error().text, "invalid lab settings");
}

TEST(Settings, ReadFromThePageWithoutRegardToCase) {
  Settings settings;
  decodeValue(base::parseJson(R"({"PEAKW":7400,"interval":30,"Sample":2,"delayms":900,"other":true})"), settings);
  EXPECT_EQ(settings.peakW, 7400);
  EXPECT_EQ(settings.interval, 30);
  EXPECT_EQ(settings.sample, 2);
  EXPECT_EQ(settings.delayMS, 900);
  EXPECT_THROW(decodeValue(base::parseJson(R"({"peakW":"7400"})"), settings), base::JsonError);
  EXPECT_THROW(decodeValue(base::parseJson(R"({"interval":1.5})"), settings), base::JsonError);
  EXPECT_THROW(decodeValue(base::parseJson("[1]"), settings), base::JsonError);
}

}  // namespace
}  // namespace ohmbrook::lab
