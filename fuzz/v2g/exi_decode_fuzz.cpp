// Vehicle-side EXI from the network: the first byte picks the schema set, the rest is the
// document. Whatever the bytes, the decode ends in a tree or one error, inside its bounds; a tree
// only comes from a document consumed to its last byte. Seeds: one message of each kind from the
// recorded sessions and the ISO 15118-20 vectors (tests/fixtures/v2g, see its NOTICE), the first
// byte being the set (0 handshake, 1 DIN, 2 ISO-2, 5 ISO-20 DC).
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "v2g/exi/decoder.h"

namespace {

using namespace ohmbrook::v2g::exi;

std::size_t depthOf(const Node& node) {
  std::size_t deepest = 0;
  for (const Node& child : node.children) {
    if (!child.attribute) deepest = std::max(deepest, depthOf(child));
  }
  return deepest + 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  constexpr int kSets = static_cast<int>(SchemaSet::Iso20Wpt) + 1;
  auto set = static_cast<SchemaSet>(data[0] % kSets);
  std::span<const std::uint8_t> exi(data + 1, size - 1);
  Bounds bounds;
  Usage usage;
  auto root = decode(exi, set, bounds, &usage);
  if (usage.nodes > bounds.maxNodes + 1 || usage.workingBytes > bounds.maxWorkingBytes + bounds.maxStringBytes * 2 + 64) {
    std::abort();
  }
  if (root) {
    if ((usage.bitsUsed + 7) / 8 != exi.size()) std::abort();
    if (depthOf(*root) > bounds.maxDepth || usage.nodes > bounds.maxNodes) std::abort();
  }
  return 0;
}
