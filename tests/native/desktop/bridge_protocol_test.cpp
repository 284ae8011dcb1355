#include "desktop/bridge_protocol.h"

#include <gtest/gtest.h>

#include <random>

#include "base/encoding.h"
#include "desktop/desk.h"
#include "process_memory.h"

namespace ohmbrook::desktop {
namespace {

TEST(BridgeProtocol, AnswersCallsAndRefusesMalformedRequests) {
  auto desk = newDesk({});
  base::Context ctx;
  struct Case {
    const char* request;
    bool wellFormed;
    const char* answer;
  };
  const Case cases[] = {
      {R"({"method":"Desk.EnergyAudit","args":[12.345,12.35]})", true, R"({"result":5})"},
      {R"({"METHOD":"Desk.FirmwareStats","Args":[[],0]})", true, R"({"result":[0,0,0,0,-1]})"},  // names ignore case
      {R"({"method":"Desk.LiveStop","args":null})", true, R"({"result":null})"},                // null args: none
      {R"({"method":"Desk.Missing"})", true, R"({"error":"unknown method Desk.Missing"})"},
      {R"({"method":"EnergyAudit","args":[1,1]})", true, R"({"error":"unknown method EnergyAudit"})"},
      {"", false, R"({"error":"invalid bridge request: )"},
      {"{\"method\":", false, R"({"error":"invalid bridge request: )"},
      {"[]", false, R"({"error":"invalid bridge request: expected an object"})"},
      {R"({"args":[]})", false, R"({"error":"invalid bridge request: method must be a string"})"},
      {R"({"method":3})", false, R"({"error":"invalid bridge request: method must be a string"})"},
      {R"({"method":"Desk.EnergyAudit","args":{}})", false, R"({"error":"invalid bridge request: args must be a list"})"},
      {R"({"method":"Desk.LiveStop","args":[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]})",
       false, R"({"error":"invalid bridge request: nesting too deep"})"},
  };
  for (const auto& c : cases) {
    BridgeAnswer a = answerBridge(*desk, ctx, c.request);
    EXPECT_EQ(a.wellFormed, c.wellFormed) << c.request;
    EXPECT_EQ(a.json.substr(0, std::string_view(c.answer).size()), c.answer) << c.request;
  }
}

// Appends without temporaries: a temporary holding the secret would be freed unwiped by the test.
void append(std::string& out, std::initializer_list<std::string_view> parts) {
  for (auto part : parts) out.append(part);
}

TEST(BridgeProtocol, KeepsNoCopyOfTheStationPasswordsOnceAnswered) {
  // The password is head + tail, made at run time from random bytes; the scan looks for the tail,
  // which sits past the first 16 bytes of any buffer that holds the password, the bytes a freed
  // block loses to the allocator's bookkeeping. So a copy freed unwiped is found as well.
  const std::string head = base::hexEncode(base::randomBytes(16));
  const std::string tail = base::hexEncode(base::randomBytes(16));
  auto desk = newDesk({});
  std::mt19937 random(std::random_device{}());
  std::string answer;
  for (int attempt = 0; attempt < 50 && answer != R"({"result":null})"; ++attempt) {
    std::string port = std::to_string(std::uniform_int_distribution<int>(20000, 60000)(random));
    std::string request;
    request.reserve(256);
    append(request, {R"({"method":"Desk.LiveServer","args":["127.0.0.1",)", port, R"(,["CP1"],[")", head, tail, R"("]]})"});
    answer = answerBridge(*desk, base::Context::background(), request).json;
    base::wipe(request);
  }
  ASSERT_EQ(answer, R"({"result":null})");
  EXPECT_EQ(ohmbrook::testing::copiesInMemory(tail, tail.data()), 0u);
  desk->bench.stop();
}

}  // namespace
}  // namespace ohmbrook::desktop
