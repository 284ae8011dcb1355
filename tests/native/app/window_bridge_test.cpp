#include "app/window_bridge.h"

#include <gtest/gtest.h>

#include "base/encoding.h"
#include "desktop/desk.h"
#include "process_memory.h"

namespace ohmbrook::app {
namespace {

// A request as JavaScriptCore hands it over: text in memory from g_malloc.
char* jscText(std::initializer_list<std::string_view> parts) {
  std::string text;
  text.reserve(1024);
  for (auto part : parts) text.append(part);
  char* copy = g_strdup(text.c_str());
  base::wipe(text);
  return copy;
}

TEST(WindowBridge, AnswersAndKeepsNoCopyOfTheRequest) {
  // The scan looks for the password's tail, past the bytes a freed block loses to the allocator.
  // Longer than a station password may be (refused with the port anyway): blocks of this size are
  // rarely taken again before the scan, so a copy freed unwiped is still there to be found.
  const std::string head = base::hexEncode(base::randomBytes(16));
  const std::string tail = base::hexEncode(base::randomBytes(300));
  auto desk = desktop::newDesk({});
  {
    // Port 80 is refused after the passwords were read, so the call needs no free port.
    BridgeExchange exchange(jscText({R"({"method":"Desk.LiveServer","args":["127.0.0.1",80,["CP1"],[")", head,
                                     tail, R"("]]})"}));
    exchange.answer(*desk, base::Context::background());
    EXPECT_EQ(exchange.answerText(), R"({"error":"invalid live configuration"})");
  }
  EXPECT_EQ(ohmbrook::testing::copiesInMemory(tail, tail.data()), 0u);

  // Without text (JavaScriptCore gave none) the page still gets an answer.
  BridgeExchange none(nullptr);
  none.answer(*desk, base::Context::background());
  EXPECT_EQ(none.answerText().rfind(R"({"error":"invalid bridge request: )", 0), 0u);
}

}  // namespace
}  // namespace ohmbrook::app
