/*
 * Pins down the text the JSON writer produces and the documents the reader takes. Writing goes
 * through formatNumber and writeJson. Reading goes from parseJson to a Json value, then to
 * findMember for a lookup or to readMember for typed fields. Text that cannot be parsed, values of
 * the wrong type and numbers JSON cannot express all surface as JsonError.
 */
#include "base/json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace ohmbrook::base {
namespace {

// Plain digits are used from 1e-6 up to below 1e21, an exponent outside that. 2^64 shows the
// shortest form: 17 digits identify the double, and zeros fill the rest.
TEST(JsonWriter, NumbersAreShortestRoundTripWithExponentOutsideRange) {
  struct Case {
    double value;
    const char* text;
  };
  const Case cases[] = {
      {0.0, "0"},       {-0.0, "-0"},           {1.0, "1"},           {0.1, "0.1"},
      {1.5e-6, "0.0000015"}, {1e-6, "0.000001"}, {1e-7, "1e-7"},      {-2.5e-9, "-2.5e-9"},
      {1e20, "100000000000000000000"},          {1e21, "1e+21"},      {1.2345e22, "1.2345e+22"},
      {123456.789, "123456.789"}, {0.30000000000000004, "0.30000000000000004"},
      {5e-324, "5e-324"}, {1.7976931348623157e308, "1.7976931348623157e+308"}, {-12.35, "-12.35"},
      // Whole numbers on both sides of 2^53, where digits stop being exact.
      {-42.0, "-42"}, {1e15, "1000000000000000"}, {9007199254740991.0, "9007199254740991"},
      {9007199254740992.0, "9007199254740992"}, {-9007199254740994.0, "-9007199254740994"},
      {18446744073709551616.0, "18446744073709552000"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(formatNumber(c.value), c.text) << c.text;
    // Reading the text back must give the same double. 0.0 and -0.0 compare equal, so the sign of
    // zero is checked by the text comparison alone.
    EXPECT_EQ(std::strtod(formatNumber(c.value).c_str(), nullptr), c.value) << c.text;
  }
  // JSON has no spelling for NaN or infinity, so the writer throws instead of producing text no
  // reader would take.
  EXPECT_THROW(formatNumber(std::nan("")), JsonError);
  EXPECT_THROW(formatNumber(std::numeric_limits<double>::infinity()), JsonError);
}

// Characters that matter inside HTML or a script are escaped, while other valid non-ASCII text
// stays as it is. An invalid byte becomes U+FFFD, one for each byte: the three-byte surrogate half
// gives three.
TEST(JsonWriter, EscapesHtmlSensitiveAndControlCharacters) {
  struct Case {
    std::string in;
    const char* out;
  };
  const Case cases[] = {
      {"<a href=\"x\">&</a>", R"("\u003ca href=\"x\"\u003e\u0026\u003c/a\u003e")"},
      {"line\u2028para\u2029", R"("line\u2028para\u2029")"},
      {"tab\tnl\ncr\r\\", R"("tab\tnl\ncr\r\\")"},
      {std::string("\x01\x1f", 2), R"("\u0001\u001f")"},
      {"Grüße ✓", "\"Grüße ✓\""},
      {"bad\xff", "\"bad\xEF\xBF\xBD\""},
      {"\xed\xa0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},  // surrogate half
  };
  for (const auto& c : cases) EXPECT_EQ(writeJson(Json(c.in)), c.out) << c.in;
}

TEST(JsonWriter, KeepsRecordOrderSortsMapsAndIndents) {
  Json record = Json::object();
  record["stations"] = 2;
  record["name"] = "hub";
  record["labels"] = sortedObject(std::map<std::string, Json>{{"b", 1}, {"a", true}});
  // An empty array stays "[]" even when the output is indented.
  record["empty"] = Json::array();
  EXPECT_EQ(writeJson(record), R"({"stations":2,"name":"hub","labels":{"a":true,"b":1},"empty":[]})");
  EXPECT_EQ(writeJson(record, true),
            "{\n  \"stations\": 2,\n  \"name\": \"hub\",\n  \"labels\": {\n    \"a\": true,\n    \"b\": 1\n  },\n"
            "  \"empty\": []\n}");
}

TEST(JsonReader, MatchesNamesIgnoringCaseAndKeepsTheLastDuplicate) {
  Json doc = parseJson(R"({"Power": 1, "unknown": {"x": [1]}, "power": 2, "Name": "a", "Name": "b"})");
  ASSERT_NE(findMember(doc, "POWER"), nullptr);
  EXPECT_EQ(*findMember(doc, "POWER"), 2);
  EXPECT_EQ(*findMember(doc, "name"), "b");
  EXPECT_EQ(findMember(doc, "missing"), nullptr);
  // A repeated name moves to where it last appeared.
  Json again = parseJson(R"({"A": 1, "a": 2, "A": 3})");
  // If the second "A" only replaced the value in the first one's place, "a": 2 would stand last
  // and the lookup would give 2 instead of 3.
  EXPECT_EQ(*findMember(again, "a"), 3);
}

struct Sample {
  std::int64_t count = 0;
  double power = 0;
  std::string label;
  std::vector<std::int64_t> delays;
};

// The object check comes first, so a document such as [1] is refused before a member is looked up.
void decodeValue(const Json& json, Sample& out) {
  requireObject(json);
  readMember(json, "count", out.count);
  readMember(json, "power", out.power);
  readMember(json, "label", out.label);
  readMember(json, "delays", out.delays);
}

TEST(JsonReader, DecodesRecordsAndRefusesWrongTypes) {
  Sample s;
  decodeValue(parseJson(R"({"COUNT": 3, "power": 2, "label": "x", "delays": [1, -2], "extra": null})"), s);
  EXPECT_EQ(s.count, 3);
  EXPECT_EQ(s.power, 2.0);
  EXPECT_EQ(s.label, "x");
  EXPECT_EQ(s.delays, (std::vector<std::int64_t>{1, -2}));

  // An integer field takes integer tokens only: 1e2 is refused although it is whole, and
  // 9223372036854775808 is one past the largest int64. A double field does accept the integer 2.
  const char* bad[] = {
      R"({"count": 1.5})", R"({"count": "1"})", R"({"count": 1e2})", R"({"power": "2"})",
      R"({"label": 5})",   R"({"delays": [1, "2"]})", R"({"delays": {}})", R"([1])",
      R"({"count": 9223372036854775808})",
  };
  for (const char* text : bad) {
    Sample t;
    EXPECT_THROW(decodeValue(parseJson(text), t), JsonError) << text;
  }
}

TEST(JsonReader, RefusesMalformedAndTooDeepDocuments) {
  // The reader refuses the invalid byte that the writer would replace.
  for (const char* text : {"", "{", "[1,]", "{\"a\":1,}", "nul", "\"\xff\"", "1 2"})
    EXPECT_THROW(parseJson(text), JsonError) << text;
  // 600 nested arrays exceed the default depth limit but pass when the caller raises it to 1000.
  std::string deep(600, '[');
  deep += std::string(600, ']');
  EXPECT_THROW(parseJson(deep), JsonError);
  EXPECT_NO_THROW(parseJson(deep, 1000));
}

}  // namespace
}  // namespace ohmbrook::base
