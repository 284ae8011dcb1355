/*
 * Runs validActionName over a table of names and reports a mismatch by the reason stored with its
 * row.
 */
#include <gtest/gtest.h>

#include <string>

#include "live/station_rules.h"

namespace ohmbrook::live {
namespace {

TEST(StationRules, ActionNames) {
  struct Case {
    const char* why;
    // A std::string, so that a name can hold a NUL: built with its length of 10, "Heart\0beat"
    // keeps all its bytes, while the bare literal would end at "Heart".
    std::string action;
    bool valid;
  } cases[] = {
      {"letters", "Heartbeat", true},
      {"digits and underscores", "Get_15118EVCertificate", true},
      {"64 characters", std::string(64, 'A'), true},
      {"empty", "", false},
      {"65 characters", std::string(65, 'A'), false},
      {"hyphen", "Boot-Notification", false},
      {"space", "Boot Notification", false},
      {"non-ASCII letter", "Heartb\xC3\xA9\x61t", false},
      {"NUL inside", std::string("Heart\0beat", 10), false},
  };
  for (const auto& c : cases) EXPECT_EQ(validActionName(c.action), c.valid) << c.why;
}

}  // namespace
}  // namespace ohmbrook::live
