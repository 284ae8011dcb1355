/*
 * Checks that recordingLine, which is given a frame already written as text, yields the same bytes
 * as a JSON document built from the decoded frame. The comparison runs over awkward station input
 * and over the replies that centralReply makes. A separate test covers clockText.
 */
#include <gtest/gtest.h>

#include "base/json.h"
#include "live/frame.h"
#include "live/recording_line.h"
#include "live/replies.h"

namespace ohmbrook::live {
namespace {

// The line as a document of the four members gives it: the form every recording had before the
// line was written piece by piece, and the one readers of recordings expect.
std::string documentLine(const Frame& frame, const std::string& from, const std::string& protocol, base::Nanos time) {
  // Slower but plain reference for the tests: it goes through canonical and the general JSON
  // writer, so a change in either of them moves the expected bytes too.
  base::Json envelope = base::Json::object();
  envelope["frame"] = canonical(frame);
  envelope["from"] = from;
  envelope["ocpp"] = protocol;
  envelope["ts"] = base::formatRfc3339(time);
  return base::writeJson(envelope);
}

// The rows aim at places where two JSON writers easily differ: member order, number forms, escapes
// and characters outside ASCII.
TEST(RecordingLine, SameBytesAsTheDocument) {
  base::Nanos time = *base::parseRfc3339("2026-11-17T06:00:01.250Z");
  struct Case {
    const char* why;
    std::string text;
  } cases[] = {
      {"plain call", R"([2,"1","Heartbeat",{}])"},
      {"members out of order, repeated, nested", R"([2,"7","BootNotification",{"z":{"b":1,"a":2},"a":[{"y":1,"x":0}],"z":3}])"},
      {"numbers of every form", R"([2,"n","X",{"a":1.50,"b":-0,"c":1e21,"d":0.000001,"e":1e-7,"f":12345678901234567890,"g":2.0}])"},
      {"escapes", "[2,\"e\",\"X\",{\"q\":\"\\\"\\\\/\\b\\f\\n\\r\\t\\u0001\\u001f\"}]"},
      {"HTML-sensitive and line separators", "[2,\"h\",\"X\",{\"t\":\"<a href='x'>&amp;</a>\xE2\x80\xA8\xE2\x80\xA9\"}]"},
      {"non-ASCII in names and values", "[2,\"u\",\"X\",{\"\xC3\xA9t\xC3\xA9\":\"\xE2\x82\xAC \xF0\x9F\x94\x8C \xE6\x97\xA5\"}]"},
      {"invalid UTF-8, replaced on reading", "[2,\"b\",\"X\",{\"t\":\"\xFF\xC3(\xED\xA0\x80\"}]"},
      {"escaped non-ASCII", R"([2,"s","X",{"t":"\u00e9\ud83d\udd0c\u2028"}])"},
      {"result error", R"([5,"9","InternalError","oops",{"k":null,"j":true}])"},
      {"literals", R"([3,"r",{"ok":true,"no":false,"none":null,"list":[]}])"},
  };
  for (const auto& c : cases) {
    // Both sides start from this decoded frame. What decoding changes, such as replacing invalid
    // UTF-8, is therefore the same for both and cannot cause a difference.
    auto frame = decodeFrame(c.text);
    ASSERT_TRUE(frame) << c.why;
    EXPECT_EQ(recordingLine(base::writeJson(*frame), "station", "ocpp2.0.1", time),
              documentLine(*frame, "station", "ocpp2.0.1", time))
        << c.why;
  }
}

TEST(RecordingLine, RepliesAsSentSameBytesAsTheDocument) {
  base::Nanos time = *base::parseRfc3339("2026-11-17T06:00:01Z");
  // The ID "<&>" comes back in the reply, so it shows whether both ways write these characters
  // alike. An unknown action gets a reply as well.
  for (const char* request : {R"([2,"1","BootNotification",{}])", R"([2,"<&>","Authorize",{}])",
                              R"([2,"x","Unknown",{}])"}) {
    auto reply = centralReply("ocpp1.6", *decodeFrame(request), "2026-11-17T06:00:01Z");
    ASSERT_TRUE(reply) << request;
    // Uses the text from encodeFrame, where the test above uses writeJson.
    EXPECT_EQ(recordingLine(encodeFrame(*reply), "server", "ocpp1.6", time),
              documentLine(*reply, "server", "ocpp1.6", time))
        << request;
  }
}

// Fractions are cut off, not rounded: 07.999 stays 07. The last row lies half a second before the
// epoch; rounding down gives second -1, which is 86399 of the day before, or 23:59:59. Rounding
// towards zero would give 00:00:00.
TEST(RecordingLine, ClockText) {
  struct Case {
    const char* time;
    const char* text;
  } cases[] = {
      {"2026-11-17T00:00:00Z", "00:00:00"},
      {"2026-11-17T09:05:07.999Z", "09:05:07"},
      {"2026-11-17T23:59:59Z", "23:59:59"},
      {"1969-12-31T23:59:59.5Z", "23:59:59"},  // before the epoch still counts from midnight
  };
  for (const auto& c : cases) EXPECT_EQ(clockText(*base::parseRfc3339(c.time)), c.text) << c.time;
}

}  // namespace
}  // namespace ohmbrook::live
