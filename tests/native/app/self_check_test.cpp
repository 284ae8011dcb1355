/*
 * Feeds page reports as JSON text to readPageReport and checks what comes back: the held flag and
 * a report that can be written out again. One test varies the fields that decide the flag. The
 * other sends awkward or unreadable text and checks that the written report is still JSON.
 */
#include "app/self_check.h"

#include <gtest/gtest.h>

namespace ohmbrook::app {
namespace {

// Each refused row differs from the first in one field, so a failure names the condition that was
// lost.
TEST(SelfCheck, HoldsOnlyForDesktopModeTheDeskAnswerAndPaintedRows) {
  struct Case {
    const char* page;
    bool held;
    const char* why;
  };
  const Case cases[] = {
      {R"({"mode":"desktop","title":"Ohmbrook","stats":[5,1,1,3,300],"rows":35})", true, "all there"},
      {R"({"mode":"browser","title":"Ohmbrook","stats":[5,1,1,3,300],"rows":35})", false, "browser mode"},
      {R"({"mode":"desktop","title":"Ohmbrook","stats":[5,1,1,3,299],"rows":35})", false, "wrong answer"},
      {R"({"mode":"desktop","title":"Ohmbrook","stats":[5,1,1,3,300],"rows":0})", false, "no rows"},
      {R"({"mode":"desktop","title":"Ohmbrook","stats":[5,1,1,3,300]})", false, "rows not reported"},
      {R"({"mode":"desktop","title":"Ohmbrook","stats":[5,1,1,3,300],"rows":"35"})", false, "rows not a count"},
  };
  for (const auto& c : cases) EXPECT_EQ(readPageReport(c.page).held, c.held) << c.why;
}

TEST(SelfCheck, ReportIsJsonWhateverThePageSaid) {
  // Quotes, backslashes, markup and control characters in a title or a reason stay one JSON string.
  PageReport titled = readPageReport(R"({"mode":"desktop","title":"say \"hi\" \\ <b>\n","stats":[5,1,1,3,300],"rows":1})");
  EXPECT_TRUE(titled.held);
  EXPECT_EQ(base::writeJson(titled.report),
            R"({"mode":"desktop","title":"say \"hi\" \\ \u003cb\u003e\n","stats":[5,1,1,3,300],"rows":1})");
  // An array or a bare string parses as JSON but still has to end in an error report. The cast is
  // needed because nullptr has a type of its own and the list must have one element type.
  for (const char* page : {"", "not \"json\"", "[1,2]", "\"text\"", static_cast<const char*>(nullptr)}) {
    PageReport bad = readPageReport(page);
    EXPECT_FALSE(bad.held);
    std::string text = base::writeJson(bad.report);
    base::Json again = base::parseJson(text);
    ASSERT_TRUE(again.is_object()) << text;
    EXPECT_TRUE(again["error"].is_string()) << text;
  }
}

}  // namespace
}  // namespace ohmbrook::app
