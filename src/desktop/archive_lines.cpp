#include "desktop/archive_lines.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include <simdjson.h>

#include "desktop/limits.h"

namespace ohmbrook::desktop {

namespace {

// Go's notion of white space, which archive writers pad lines with: ASCII and Unicode spaces.
bool unicodeSpace(char32_t c) {
  return c == 0x85 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 ||
         c == 0x202F || c == 0x205F || c == 0x3000;
}
bool asciiSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// Length of a well-formed two- or three-byte space at `text[i]`, else 0.
std::size_t spaceAt(std::string_view text, std::size_t i) {
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  if (byte(i) == 0xC2 && i + 1 < text.size()) {
    char32_t c = byte(i + 1);
    return unicodeSpace(c) ? 2 : 0;
  }
  if ((byte(i) == 0xE1 || byte(i) == 0xE2 || byte(i) == 0xE3) && i + 2 < text.size() &&
      (byte(i + 1) & 0xC0) == 0x80 && (byte(i + 2) & 0xC0) == 0x80) {
    char32_t c = ((byte(i) & 0x0Fu) << 12) | ((byte(i + 1) & 0x3Fu) << 6) | (byte(i + 2) & 0x3Fu);
    return unicodeSpace(c) ? 3 : 0;
  }
  return 0;
}

std::string_view trimSpace(std::string_view text) {
  while (!text.empty()) {
    if (asciiSpace(text.front())) {
      text.remove_prefix(1);
      continue;
    }
    std::size_t n = static_cast<unsigned char>(text.front()) < 0x80 ? 0 : spaceAt(text, 0);
    if (n == 0) break;
    text.remove_prefix(n);
  }
  while (!text.empty()) {
    if (asciiSpace(text.back())) {
      text.remove_suffix(1);
      continue;
    }
    if (static_cast<unsigned char>(text.back()) < 0x80) break;
    std::size_t n = 0;
    for (std::size_t width : {2u, 3u})
      if (text.size() >= width && spaceAt(text, text.size() - width) == width) n = width;
    if (n == 0) break;
    text.remove_suffix(n);
  }
  return text;
}

// A plain loop: string_view's find_first_of calls memchr once per character of the name.
bool hasSpaceOrTab(std::string_view text) {
  bool found = false;
  for (char c : text) found |= c == ' ' || c == '\t';
  return found;
}

bool asciiOnly(std::string_view text) {
  unsigned char any = 0;
  for (char c : text) any |= static_cast<unsigned char>(c);
  return any < 0x80;
}

// The station name and frame of a line, by every rule of trimming and checking.
bool splitLine(std::string_view text, std::string_view& name, std::string_view& frame) {
  std::size_t colon = text.find(':');
  if (colon == std::string_view::npos) return false;
  name = trimSpace(text.substr(0, colon));
  frame = trimSpace(text.substr(colon + 1));
  // The parser checks the frame's UTF-8 itself; what stands before it is checked here, with the
  // validator's dispatch only when that prefix is not plain ASCII.
  std::string_view prefix(text.data(), static_cast<std::size_t>(frame.data() - text.data()));
  if (!asciiOnly(prefix) && !simdjson::validate_utf8(prefix.data(), prefix.size())) return false;
  return !name.empty() && name.size() <= kArchiveMaxStationName && !hasSpaceOrTab(name);
}

// Marks, by its high bit, each byte of `word` that a plain station name cannot hold: the colon
// after the name and all that is not visible ASCII. Only the lowest mark is exact (a borrow or
// carry can mark bytes above it), and only the lowest is used.
std::uint64_t nameEnds(std::uint64_t word) {
  constexpr std::uint64_t kOnes = 0x0101010101010101u, kHighs = 0x8080808080808080u;
  const std::uint64_t colon = word ^ (kOnes * ':');
  const std::uint64_t isColon = (colon - kOnes) & ~colon & kHighs;
  const std::uint64_t belowVisible = (word - kOnes * 0x21) & ~word & kHighs;
  const std::uint64_t aboveVisible = ((word + kOnes) | word) & kHighs;  // 0x7F and up
  return isColon | belowVisible | aboveVisible;
}

// The common line in one pass: it starts with a name of visible ASCII, then the colon, ASCII
// spaces and the frame, and ends in visible ASCII. Nothing is trimmed from such a line but the
// spaces after its colon, and its prefix is valid UTF-8. False: leave it to splitLine. Reads up
// to seven bytes past the line, which the reader's padding holds.
bool splitPlainLine(std::string_view raw, std::string_view& name, std::string_view& frame) {
  const std::size_t most = std::min(raw.size(), kArchiveMaxStationName + 1);
  std::size_t colon = most;
  for (std::size_t at = 0; at < most; at += 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, raw.data() + at, 8);
    if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
    if (std::uint64_t ends = nameEnds(word)) {
      colon = at + static_cast<std::size_t>(std::countr_zero(ends)) / 8;
      break;
    }
  }
  if (colon >= most || raw[colon] != ':') return false;
  if (colon == 0 || !(raw.back() > ' ' && raw.back() < 0x7F)) return false;
  std::size_t at = colon + 1;
  while (at < raw.size() && asciiSpace(raw[at])) ++at;
  if (at == raw.size() || static_cast<unsigned char>(raw[at]) >= 0x80) return false;
  name = raw.substr(0, colon);
  frame = raw.substr(at);
  return true;
}

std::string_view withoutCarriageReturn(std::string_view raw) {
  if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
  return raw;
}

}  // namespace

ArchiveLine splitArchiveLineGenerally(std::string_view raw, std::string_view& name, std::string_view& frame) {
  std::string_view text = trimSpace(withoutCarriageReturn(raw));
  if (text.empty()) return ArchiveLine::blank;
  return splitLine(text, name, frame) ? ArchiveLine::split : ArchiveLine::bad;
}

ArchiveLine splitArchiveLine(std::string_view raw, std::string_view& name, std::string_view& frame) {
  if (splitPlainLine(withoutCarriageReturn(raw), name, frame)) return ArchiveLine::split;
  return splitArchiveLineGenerally(raw, name, frame);
}

}  // namespace ohmbrook::desktop
