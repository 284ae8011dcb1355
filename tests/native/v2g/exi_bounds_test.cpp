// The decoder against hostile and unusual input: each bound at and one past its limit, messages
// cut short or extended, escapes to second-level events, string-table hits and value ranges.
#include <gtest/gtest.h>

#include <functional>

#include "exi_support.h"
#include "v2g/exi/decoder.h"

namespace ohmbrook::v2g::exi {
namespace {

using testing::BitWriter;
using testing::hexBytes;
using testing::valueAt;

// bmw-ix-din SessionSetupReq: V2G_Message > Header > SessionID, Body > SessionSetupReq > EVCCID
// (6 octets); 6 elements, 4 deep, 106 bits in 14 bytes.
const std::vector<std::uint8_t> kSessionSetupReq = hexBytes("809a004011d01bb197332d328000");
// bmw-ix-din CurrentDemandReq, 404 bits in 51 bytes.
const std::vector<std::uint8_t> kCurrentDemandReq = hexBytes(
    "809a0200f37ffd9f7677acd0d100000ac04060e2010284b0f804061104e04070a8c3010400c08201680604100b4040a16a3c00");

// The bytes with bits [at, at + n) replaced by value, most significant bit first.
std::vector<std::uint8_t> withBits(std::vector<std::uint8_t> bytes, std::size_t at, unsigned n, std::uint32_t value) {
  for (unsigned i = 0; i < n; ++i) {
    std::size_t bit = at + i;
    auto mask = static_cast<std::uint8_t>(0x80 >> (bit % 8));
    if ((value >> (n - 1 - i)) & 1) bytes[bit / 8] |= mask;
    else bytes[bit / 8] &= static_cast<std::uint8_t>(~mask);
  }
  return bytes;
}

std::string errorOf(const std::vector<std::uint8_t>& exi, SchemaSet set, const Bounds& bounds = {}) {
  auto root = decode(exi, set, bounds);
  return root ? "" : root.error();
}

TEST(ExiBounds, EachLimitHoldsAtItsValueAndFailsOnePast) {
  Usage usage;
  ASSERT_TRUE(decode(kSessionSetupReq, SchemaSet::Din, {}, &usage));
  struct Case {
    const char* what;
    std::size_t Bounds::*limit;
    std::size_t atLimit;  // the least value that still decodes
    const char* error;
  };
  const Case cases[] = {
      {"input length", &Bounds::maxBytes, 14, "longer than its limit"},
      {"nesting", &Bounds::maxDepth, 4, "nested deeper than the limit"},
      {"nodes", &Bounds::maxNodes, 6, "too many elements"},
      {"binary length", &Bounds::maxStringBytes, 6, "value longer than the limit"},
      {"working memory", &Bounds::maxWorkingBytes, usage.workingBytes, "working memory over its limit"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bounds bounds;
    bounds.*c.limit = c.atLimit;
    EXPECT_EQ(errorOf(kSessionSetupReq, SchemaSet::Din, bounds), "");
    bounds.*c.limit = c.atLimit - 1;
    EXPECT_NE(errorOf(kSessionSetupReq, SchemaSet::Din, bounds).find(c.error), std::string::npos);
  }
}

TEST(ExiBounds, DeadlineInThePastStopsTheDecode) {
  Bounds bounds;
  bounds.deadline = std::chrono::steady_clock::now() - std::chrono::seconds(1);
  EXPECT_NE(errorOf(kSessionSetupReq, SchemaSet::Din, bounds).find("deadline"), std::string::npos);
  bounds.deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  EXPECT_EQ(errorOf(kSessionSetupReq, SchemaSet::Din, bounds), "");
}

TEST(ExiBounds, EveryCutOfAMessageIsRefused) {
  for (std::size_t length = 0; length < kCurrentDemandReq.size(); ++length) {
    std::vector<std::uint8_t> cut(kCurrentDemandReq.begin(), kCurrentDemandReq.begin() + static_cast<long>(length));
    EXPECT_NE(errorOf(cut, SchemaSet::Din), "") << length << " bytes";
  }
}

TEST(ExiBounds, DocumentFramingIsExact) {
  auto with = [](std::vector<std::uint8_t> bytes, std::size_t at, std::uint8_t value) {
    bytes[at] = value;
    return bytes;
  };
  auto extended = kSessionSetupReq;
  extended.push_back(0);
  struct Case {
    const char* what;
    std::vector<std::uint8_t> exi;
    SchemaSet set;
    const char* error;
  };
  const Case cases[] = {
      {"empty", {}, SchemaSet::Din, "document is empty"},
      {"options present", with(kSessionSetupReq, 0, 0xA0), SchemaSet::Din, "header is not 0x80"},
      {"cookie", hexBytes("24455849809a"), SchemaSet::Din, "header is not 0x80"},
      {"a byte left over", extended, SchemaSet::Din, "bytes left over"},
      {"padding not zero", with(kSessionSetupReq, 13, 0x01), SchemaSet::Din, "padding after the document is not zero"},
      // Document code 81 of DIN's 81 global elements is SE(*); 82 and up do not exist.
      {"schema-less root", with(kSessionSetupReq, 1, 81 << 1), SchemaSet::Din, "root is not a schema element"},
      {"root code past SE(*)", with(kSessionSetupReq, 1, 82 << 1), SchemaSet::Din, "invalid document event code"},
      // Body codes 38..43: DIN's BodyElement (code 0) has an abstract type and carries no message.
      {"abstract body element", withBits(kSessionSetupReq, 38, 6, 0), SchemaSet::Din, "abstract element BodyElement"},
      {"enumeration past its values", withBits(kCurrentDemandReq, 117, 4, 12), SchemaSet::Din, "enumeration value 12"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error = errorOf(c.exi, c.set);
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

// The escape code of each state leads to the second level, which is named and refused.
TEST(ExiBounds, EscapesToSecondLevelEventsAreNamedAndRefused) {
  // Bit 15 is V2G_Message's first event code (1 bit, one production); 1 escapes. The next 3 bits
  // choose among EE, xsi:type, xsi:nil, AT(*), AT[untyped], SE(*), CH[untyped].
  struct Case {
    std::uint8_t second;  // bits 16..18
    const char* event;
  };
  const Case cases[] = {{0, "EE"}, {1, "AT(xsi:type)"}, {2, "AT(xsi:nil)"}, {5, "SE(*)"}, {6, "CH[untyped]"}};
  for (const Case& c : cases) {
    auto exi = withBits(withBits(kSessionSetupReq, 15, 1, 1), 16, 3, c.second);
    std::string error = errorOf(exi, SchemaSet::Din);
    EXPECT_NE(error.find("second-level event " + std::string(c.event)), std::string::npos) << error;
    EXPECT_NE(error.find("at bit 15 in V2G_Message"), std::string::npos) << error;
  }
}

// A supportedAppProtocolReq written field by field; each entry's namespace is given as written.
struct Entry {
  std::function<void(BitWriter&)> namespaceValue;
  std::uint64_t major = 2;
};

std::vector<std::uint8_t> handshake(const std::vector<Entry>& entries) {
  BitWriter w;
  w.bits(8, 0x80).bits(2, 0);  // header, SE(supportedAppProtocolReq)
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (i == 0) w.bits(1, 0);                // the first AppProtocol is mandatory: 1 production
    else w.bits(2, 0);                       // [AppProtocol, EE]: another entry
    w.bits(1, 0).bits(1, 0);                 // SE(ProtocolNamespace), CH
    entries[i].namespaceValue(w);
    w.bits(1, 0);                            // EE
    w.bits(1, 0).bits(1, 0).unsignedInteger(entries[i].major).bits(1, 0);  // VersionNumberMajor
    w.bits(1, 0).bits(1, 0).unsignedInteger(0).bits(1, 0);                 // VersionNumberMinor
    w.bits(1, 0).bits(1, 0).bits(8, i).bits(1, 0);                          // SchemaID
    w.bits(1, 0).bits(1, 0).bits(5, 0).bits(1, 0);                          // Priority 1
    w.bits(1, 0);                                                           // AppProtocol EE
  }
  w.bits(entries.size() < 20 ? 2 : 1, entries.size() < 20 ? 1 : 0);  // EE of the request
  return w.bytes();
}

Entry literal(std::string text) {
  return {[text](BitWriter& w) { w.literal(text); }};
}
Entry hit(unsigned table, unsigned bits, unsigned index) {
  return {[=](BitWriter& w) { w.unsignedInteger(table).bits(bits, index); }};
}
Entry codePoints(std::vector<std::uint32_t> cps) {
  return {[cps](BitWriter& w) { w.literal(cps); }};
}

TEST(ExiBounds, StringTableHitsResolveInEncoderOrder) {
  const std::string din = "urn:din:70121:2012:MsgDef", iso = "urn:iso:15118:2:2013:MsgDef";
  struct Case {
    const char* what;
    std::vector<Entry> entries;
    std::vector<std::string> namespaces;  // expected; empty = refused
    const char* error;
  };
  const Case cases[] = {
      {"local hit, one value: index of 0 bits", {literal(din), hit(0, 0, 0)}, {din, din}, ""},
      {"local hit, two values: 1-bit index", {literal(din), literal(iso), hit(0, 1, 1), hit(0, 1, 0)}, {din, iso, iso, din}, ""},
      {"global hit", {literal(din), literal(iso), hit(1, 1, 0)}, {din, iso, din}, ""},
      {"an empty literal is not added", {literal(""), literal(din), hit(0, 0, 0)}, {"", din, din}, ""},
      {"hit into an empty table", {hit(0, 0, 0)}, {}, "empty local partition"},
      {"global hit into an empty table", {hit(1, 0, 0)}, {}, "empty global partition"},
      {"index past the partition", {literal(din), literal(iso), literal("x"), hit(0, 2, 3)}, {}, "past its local partition"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto root = decode(handshake(c.entries), SchemaSet::AppProtocol);
    if (c.namespaces.empty()) {
      ASSERT_FALSE(root);
      EXPECT_NE(root.error().find(c.error), std::string::npos) << root.error();
      continue;
    }
    ASSERT_TRUE(root) << root.error();
    ASSERT_EQ(root->children.size(), c.namespaces.size());
    for (std::size_t i = 0; i < c.namespaces.size(); ++i) {
      EXPECT_EQ(valueAt(root->children[i], "ProtocolNamespace"), c.namespaces[i]) << i;
    }
  }
}

TEST(ExiBounds, ValuesOutsideTheirTypeOrUnicodeAreRefused) {
  auto major = [](std::uint64_t v) {
    Entry e = literal("a");
    e.major = v;
    return e;
  };
  struct Case {
    const char* what;
    std::vector<Entry> entries;
    const char* error;  // "" = decodes
  };
  const Case cases[] = {
      {"unsignedInt at its maximum", {major(0xFFFFFFFFull)}, ""},
      {"unsignedInt one past", {major(0x100000000ull)}, "outside its type's range"},
      {"unsigned integer over 64 bits", {major(~0ull)}, "outside its type's range"},
      {"namespace at its schema length", {literal(std::string(100, 'n'))}, ""},
      {"namespace one past", {literal(std::string(101, 'n'))}, "longer than its schema allows"},
      {"largest code point", {codePoints({0x10FFFF})}, ""},
      {"past Unicode", {codePoints({0x110000})}, "not a Unicode scalar value"},
      {"surrogate", {codePoints({0xD800})}, "not a Unicode scalar value"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error = errorOf(handshake(c.entries), SchemaSet::AppProtocol);
    if (*c.error == '\0') {
      EXPECT_EQ(error, "");
    } else {
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
  }
}

TEST(ExiBounds, BoundedListEndsAtItsMaximum) {
  // AppProtocol occurs up to 20 times: after the 20th only EE is offered (1 bit), so a 21st entry
  // cannot be expressed; written as an encoder would for a longer list, the bits are left over.
  std::vector<Entry> twenty(20, literal("u"));
  EXPECT_EQ(errorOf(handshake(twenty), SchemaSet::AppProtocol), "");
  auto bytes = handshake(twenty);
  bytes.push_back(0xFF);
  EXPECT_NE(errorOf(bytes, SchemaSet::AppProtocol), "");
}

TEST(ExiBounds, UnicodeBecomesUtf8) {
  auto root = decode(handshake({codePoints({'a', 0xE9, 0x20AC, 0x1F50C})}), SchemaSet::AppProtocol);
  ASSERT_TRUE(root) << root.error();
  EXPECT_EQ(valueAt(root->children[0], "ProtocolNamespace"), "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x94\x8C");
}

}  // namespace
}  // namespace ohmbrook::v2g::exi
