/*
 * Converts bytes to and from base64 and hex, draws random bytes and text, and hashes and compares
 * values, with OpenSSL behind all but the hex. Nothing is kept between calls. Decoding re-encodes
 * its result to check it, random text is picked from random bytes, and text comparison goes
 * through the digest.
 */
#include "base/encoding.h"

#include <stdexcept>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

namespace ohmbrook::base {

std::string base64Encode(std::string_view bytes) {
  std::string out(4 * ((bytes.size() + 2) / 3), '\0');
  // EVP_EncodeBlock also writes a NUL after the text, which lands on the string's own terminator.
  // Five bytes give 4 * ((5 + 2) / 3) = 8 characters.
  int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                          reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
  out.resize(static_cast<std::size_t>(n));
  return out;
}

std::optional<std::string> base64Decode(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  std::size_t padding = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    bool alpha = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
    if (c == '=') {
      if (i + 2 < text.size()) return std::nullopt;  // only the last two may pad
      ++padding;
    } else if (!alpha || padding > 0) {
      // Also refuses a character after padding, as in "AB=C".
      return std::nullopt;
    }
  }
  if (text.empty()) return std::string();
  std::string out(text.size() / 4 * 3, '\0');
  int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                          reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
  if (n < 0) return std::nullopt;
  // EVP_DecodeBlock counts padding as zero bytes: "QQ==" yields 3, and taking off the 2 pads
  // leaves the one byte 'A'.
  out.resize(static_cast<std::size_t>(n) - padding);
  if (base64Encode(out) != text) return std::nullopt;  // unused bits set: not the canonical form
  return out;
}

std::string hexEncode(std::string_view bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 0xF];
  }
  return out;
}

std::string randomBytes(std::size_t count) {
  std::string out(count, '\0');
  if (count && RAND_bytes(reinterpret_cast<unsigned char*>(out.data()), static_cast<int>(count)) != 1)
    throw std::runtime_error("secure random source failed");
  return out;
}

// Needs 1 to 256 characters in `alphabet`: none would divide by zero, more would leave no byte
// below the limit. With 62 the limit is 256 - 8 = 248, so bytes 248 to 255 are dropped.
std::string randomText(std::size_t count, std::string_view alphabet) {
  // Rejection sampling keeps every character equally likely.
  const unsigned limit = 256 - 256 % static_cast<unsigned>(alphabet.size());
  std::string out;
  out.reserve(count);
  while (out.size() < count) {
    // Rejected bytes can leave a round short, so the outer loop draws again.
    for (unsigned char c : randomBytes(count))
      if (c < limit && out.size() < count) out += alphabet[c % alphabet.size()];
  }
  return out;
}

Digest sha256(std::string_view bytes) {
  Digest d{};
  SHA256(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), d.data());
  return d;
}

bool constantTimeEqual(std::string_view a, std::string_view b) {
  // Digests have equal size whatever the input lengths, so a length mismatch causes no early
  // return.
  return constantTimeEqual(sha256(a), sha256(b));
}

bool constantTimeEqual(const Digest& a, const Digest& b) { return CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0; }

}  // namespace ohmbrook::base
