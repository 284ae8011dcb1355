// The scanner sees the byte stream in whatever pieces the socket delivers. Fed the same bytes in
// pieces cut by the input itself, it must rewrite and record exactly what one reading of the
// whole stream does: text opcodes become binary, nothing else changes, one kind per message start.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "net/detail/lenient_text_stream.h"

using ohmbrook::net::FrameHeaderScanner;
using ohmbrook::net::MessageKind;

namespace {

struct Reference {
  std::vector<unsigned char> bytes;
  std::vector<MessageKind> kinds;
};

// Marks the start of a message: a text opcode becomes binary and every data opcode is recorded.
void startMessage(unsigned char& first, std::vector<MessageKind>& kinds) {
  unsigned opcode = first & 0x0F;
  if (opcode == 1) {
    first = static_cast<unsigned char>((first & 0xF0) | 2);
    kinds.push_back(MessageKind::text);
  } else if (opcode == 2) {
    kinds.push_back(MessageKind::binary);
  }
}

// A plain walk over the whole stream, frame after frame.
Reference walk(std::vector<unsigned char> bytes) {
  Reference out;
  std::size_t i = 0;
  while (i < bytes.size()) {
    std::size_t start = i;
    startMessage(bytes[start], out.kinds);
    if (bytes.size() - start < 2) break;
    unsigned length7 = bytes[start + 1] & 0x7F;
    std::size_t extended = length7 == 126 ? 2 : length7 == 127 ? 8 : 0;
    std::size_t header = 2 + extended + ((bytes[start + 1] & 0x80) ? 4 : 0);
    if (bytes.size() - start < header) break;
    std::uint64_t payload = length7 < 126 ? length7 : 0;
    for (std::size_t k = 0; k < extended; ++k) payload = (payload << 8) | bytes[start + 2 + k];
    i = start + header;
    if (payload >= bytes.size() - i) break;
    i += static_cast<std::size_t>(payload);
  }
  out.bytes = std::move(bytes);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  // The first byte seeds the piece sizes; the rest is the stream.
  unsigned seed = data[0];
  std::vector<unsigned char> stream(data + 1, data + size);
  Reference expected = walk(stream);

  FrameHeaderScanner scanner;
  std::size_t at = 0;
  while (at < stream.size()) {
    seed = seed * 1103515245u + 12345u;
    std::size_t piece = std::min<std::size_t>(stream.size() - at, 1 + (seed >> 16) % 23);
    scanner.scan(stream.data() + at, piece);
    at += piece;
  }
  if (stream != expected.bytes) std::abort();
  for (MessageKind kind : expected.kinds)
    if (scanner.takeKind() != kind) std::abort();
  return 0;
}
