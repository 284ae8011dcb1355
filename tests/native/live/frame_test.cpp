#include <gtest/gtest.h>

#include "base/json.h"
#include "base/utf8.h"
#include "live/frame.h"
#include "live/replies.h"

namespace ohmbrook::live {
namespace {

std::string nested(int depth) {  // an object whose innermost value sits at `depth`
  std::string open, close;
  for (int i = 1; i < depth; ++i) {
    open += "{\"a\":";
    close += "}";
  }
  return "[2,\"1\",\"X\"," + open + "1" + close + "]";
}

TEST(DecodeFrame, AcceptsFramesOnly) {
  EXPECT_TRUE(decodeFrame(R"([2,"1","Heartbeat",{}])"));
  EXPECT_TRUE(decodeFrame(R"([3,"1",{}])"));
  struct Case {
    const char* why;
    std::string text;
  } refused[] = {
      {"last element not an object", R"([2,"1","Heartbeat"])"},
      {"two elements", R"(["1",{}])"},
      {"empty id", R"([2,"","Heartbeat",{}])"},
      {"37-byte id", "[2,\"" + std::string(37, 'x') + "\",\"Heartbeat\",{}]"},
      {"id not a text", R"([2,1,"Heartbeat",{}])"},
      {"not an array", R"({"a":1})"},
      {"not JSON", "[2,"},
  };
  for (const auto& c : refused) EXPECT_FALSE(decodeFrame(c.text)) << c.why;
  EXPECT_TRUE(decodeFrame("[2,\"" + std::string(36, 'x') + "\",\"Heartbeat\",{}]"));
}

TEST(DecodeFrame, DepthLimit) {
  // The frame's last element must be an object, so nest inside the payload.
  auto inPayload = [](int depth) {
    std::string open, close;
    for (int i = 2; i < depth; ++i) {
      open += "{\"a\":";
      close += "}";
    }
    return "[2,\"1\",\"X\",{\"a\":" + open + "1" + close + "}]";
  };
  EXPECT_TRUE(decodeFrame(inPayload(31)));
  EXPECT_FALSE(decodeFrame(inPayload(32)));
  EXPECT_FALSE(decodeFrame(nested(2000)));
}

TEST(DecodeFrame, CanonicalForm) {
  auto frame = decodeFrame(R"([2.0,"1","X",{"b":1.50,"a":[1e0],"b":2}])");
  ASSERT_TRUE(frame);
  EXPECT_EQ(encodeFrame(*frame), R"([2,"1","X",{"a":[1],"b":2}])");
  EXPECT_TRUE(isMessageType(*frame, 2));
  auto html = decodeFrame("[2,\"1\",\"X\",{\"t\":\"<&>\xE2\x80\xA8\xFF\"}]");
  ASSERT_TRUE(html);
  EXPECT_EQ(encodeFrame(*html), "[2,\"1\",\"X\",{\"t\":\"\\u003c\\u0026\\u003e\\u2028\xEF\xBF\xBD\"}]");
}

// Reading builds the canonical form directly; it must equal parsing and then sorting.
TEST(DecodeFrame, SameAsParsingThenSorting) {
  const char* texts[] = {
      R"([2,"1","X",{"b":1,"a":2,"b":{"d":[3,{"z":1,"y":2,"z":0}],"c":null},"a":3}])",
      R"([2.5e0,"1","X",{"big":18446744073709551615,"neg":-9223372036854775808,"f":0.1,"e":1E+2}])",
      R"([3,"1",{"":1," ":2,"é":3,"e":4,"E":5}])",
      "[2,\"1\",\"X\",{\"\xC3\xA9\":\"\xFF\",\"a\":[[],{},[{}]]}]",
  };
  for (const char* text : texts) {
    auto frame = decodeFrame(text);
    ASSERT_TRUE(frame) << text;
    base::Json parsed = canonical(base::parseJson(base::replaceInvalidUtf8(text)));
    EXPECT_EQ(base::writeJson(*frame), base::writeJson(parsed)) << text;
    EXPECT_EQ(*frame, parsed) << text;
  }
}

// Frames the program builds (replies, a station's calls) are written without a sorted copy; the
// text must be the copy's.
TEST(EncodeFrame, SameAsTheSortedCopy) {
  using base::Json;
  Json unsorted = Json::object();
  unsorted["z"] = 1;
  unsorted["a"] = Json::array({Json::object(), Json::array(), nullptr, true});
  Json inner = Json::object();
  inner["y"] = "<&>";
  inner["x"] = -9223372036854775807LL - 1;
  unsorted["m"] = inner;
  const Json frames[] = {
      Json::array({3, "1", unsorted}),
      Json::array({2, "2", "X", Json::object({{"n", 18446744073709551615ULL}, {"b", 9007199254740993LL}, {"a", 0.5}})}),
      Json::array({4, "3", "NotSupported", "Observation only", Json::object()}),
      Json::array({3, "4", Json::object({{"", 1}, {"\xC3\xA9", 2}, {"E", 3}, {"e", 4}})}),
  };
  for (const Json& frame : frames) EXPECT_EQ(encodeFrame(frame), base::writeJson(canonical(frame))) << frame.dump();
}

TEST(ResultError, OnlyOnOcpp21WithTheRightShape) {
  auto frame = *decodeFrame(R"([5,"9","InternalError","oops",{}])");
  EXPECT_TRUE(resultError(frame, "ocpp2.1"));
  EXPECT_FALSE(resultError(frame, "ocpp2.0.1"));
  EXPECT_FALSE(resultError(*decodeFrame(R"([5,"9","Bad-Code","oops",{}])"), "ocpp2.1"));
  EXPECT_FALSE(resultError(*decodeFrame(R"([5,"9","InternalError",1,{}])"), "ocpp2.1"));
}

}  // namespace
}  // namespace ohmbrook::live
