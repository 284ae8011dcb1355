/*
 * Checks the byte-level helpers against fixed samples: UTF-8 validation and repair, Base64, random
 * bytes and text, SHA-256, comparison and wiping. Encoders and decoders run on the same rows, so
 * the two directions cannot drift apart.
 */
#include "base/encoding.h"
#include "base/utf8.h"

#include <gtest/gtest.h>

#include <set>

namespace ohmbrook::base {
namespace {

TEST(Utf8, ValidOnlyWhenEveryByteBelongsToASequence) {
  struct Case {
    const char* why;
    std::string text;
    bool valid;
  } cases[] = {
      {"empty", "", true},
      {"ASCII", "[2,\"1\",\"Heartbeat\",{}]", true},
      {"two, three and four bytes", "\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x94\x8C", true},
      {"a lone continuation byte", "a\x80" "b", false},
      {"an overlong form", "\xC0\xAF", false},
      {"a surrogate", "\xED\xA0\x80", false},
      {"cut at the end", "ok\xE2\x82", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(validUtf8(c.text), c.valid) << c.why;
    // Repair must leave valid text untouched and change anything invalid, so both functions have
    // to agree on what is valid.
    EXPECT_EQ(replaceInvalidUtf8(c.text) == c.text, c.valid) << c.why;
  }
}

TEST(Base64, RoundTripsAndRefusesMalformedText) {
  struct Case {
    std::string plain;
    const char* encoded;
  };
  const Case cases[] = {{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"},
                        {std::string("\0\xff\x10", 3), "AP8Q"}};
  for (const auto& c : cases) {
    EXPECT_EQ(base64Encode(c.plain), c.encoded);
    EXPECT_EQ(base64Decode(c.encoded), c.plain);
  }
  // The last two have the right length and alphabet but stray bits: in "Zh==" the h is 33, binary
  // 100001, and its low four bits belong to no byte. "Zg==" leaves them zero.
  for (const char* bad : {"Zg=", "Z===", "Zg==Zg==", "Zm9v\n", "Zm-v", " Zm9v", "Zg=a", "Zh==", "Zm9="})
    EXPECT_FALSE(base64Decode(bad)) << bad;
}

TEST(Random, GivesFreshValuesFromTheAlphabet) {
  std::set<std::string> seen;
  for (int i = 0; i < 50; ++i) seen.insert(hexEncode(randomBytes(16)));
  EXPECT_EQ(seen.size(), 50u);
  std::string text = randomText(2000, "AB");
  EXPECT_EQ(text.find_first_not_of("AB"), std::string::npos);
  // About 1000 are expected; 800 is some nine standard deviations lower, so chance will not fail
  // this.
  EXPECT_GT(std::count(text.begin(), text.end(), 'A'), 800);
}

TEST(Digest, Sha256AndConstantTimeCompare) {
  EXPECT_EQ(hexEncode(std::string(reinterpret_cast<const char*>(sha256("abc").data()), 32)),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_TRUE(constantTimeEqual("secret", "secret"));
  EXPECT_FALSE(constantTimeEqual("secret", "secreT"));
  EXPECT_FALSE(constantTimeEqual("secret", "secrets"));
  std::string s = "password";
  wipe(s);
  EXPECT_TRUE(s.empty());
}

}  // namespace
}  // namespace ohmbrook::base
