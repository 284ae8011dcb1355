// Helpers of the EXI decoder tests: a bit writer for hand-made documents, and decoded values as
// text found by a path of local names.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "v2g/exi/decoder.h"

namespace ohmbrook::v2g::exi::testing {

// Bit-packed EXI as an encoder writes it: n-bit fields most significant bit first.
class BitWriter {
 public:
  BitWriter& bits(unsigned n, std::uint64_t value) {
    for (unsigned i = n; i-- > 0;) {
      if (position_ % 8 == 0) bytes_.push_back(0);
      if ((value >> i) & 1) bytes_.back() |= static_cast<std::uint8_t>(0x80 >> (position_ % 8));
      ++position_;
    }
    return *this;
  }
  // EXI Unsigned Integer: 7-bit groups, least significant first.
  BitWriter& unsignedInteger(std::uint64_t value) {
    do {
      std::uint64_t group = value & 0x7F;
      value >>= 7;
      bits(8, group | (value != 0 ? 0x80 : 0));
    } while (value != 0);
    return *this;
  }
  // A string literal of ASCII or explicit code points.
  BitWriter& literal(const std::vector<std::uint32_t>& codePoints) {
    unsignedInteger(codePoints.size() + 2);
    for (std::uint32_t cp : codePoints) unsignedInteger(cp);
    return *this;
  }
  BitWriter& literal(std::string_view ascii) { return literal(std::vector<std::uint32_t>(ascii.begin(), ascii.end())); }
  std::size_t position() const { return position_; }
  const std::vector<std::uint8_t>& bytes() const { return bytes_; }

 private:
  std::vector<std::uint8_t> bytes_;
  std::size_t position_ = 0;
};

inline std::vector<std::uint8_t> hexBytes(std::string_view hex) {
  std::vector<std::uint8_t> out;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    out.push_back(static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
  }
  return out;
}

// A value as the tests spell it: numbers in decimal, binary as upper-case hex, enumerations by name.
inline std::string valueText(const Node& node) {
  struct Text {
    std::string operator()(std::monostate) const { return ""; }
    std::string operator()(bool b) const { return b ? "true" : "false"; }
    std::string operator()(std::int64_t v) const { return std::to_string(v); }
    std::string operator()(std::uint64_t v) const { return std::to_string(v); }
    std::string operator()(const Enumerated& e) const { return std::string(e.name); }
    std::string operator()(const std::string& s) const { return s; }
    std::string operator()(const std::vector<std::uint8_t>& bytes) const {
      static constexpr char kDigits[] = "0123456789ABCDEF";
      std::string out;
      for (std::uint8_t b : bytes) {
        out += kDigits[b >> 4];
        out += kDigits[b & 15];
      }
      return out;
    }
  };
  return std::visit(Text{}, node.value);
}

// "Header/SessionID" below `root`; "<missing>" when a step is not there.
inline std::string valueAt(const Node& root, std::string_view path) {
  const Node* node = &root;
  while (!path.empty()) {
    std::size_t slash = path.find('/');
    node = node->find(path.substr(0, slash));
    if (node == nullptr) return "<missing>";
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return valueText(*node);
}

}  // namespace ohmbrook::v2g::exi::testing
