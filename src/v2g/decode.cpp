/*
 * Turns one EXI document into a demand record: the generic decoder runs under a size, a memory and
 * a time limit, and demandOf then reads the tree. An error means that the deadline passed; an
 * empty, oversized or undecodable document gives an empty optional instead.
 */
#include "v2g/demand.h"

#include "v2g/limits.h"

namespace ohmbrook::v2g {

namespace {

exi::SchemaSet schemaSetOf(Schema schema) {
  switch (schema) {
    case Schema::din: return exi::SchemaSet::Din;
    case Schema::iso2: return exi::SchemaSet::Iso2;
    case Schema::iso20: return exi::SchemaSet::Iso20Dc;
  }
  return exi::SchemaSet::Din;
}

}  // namespace

base::Expected<std::optional<Demand>> decode(std::span<const std::uint8_t> exi, Schema schema, bool request,
                                              DecoderContext& context) {
  const auto late = [&] { return std::chrono::steady_clock::now() >= context.deadline; };
  if (late()) return base::unexpected("decoding deadline passed");
  if (exi.empty() || exi.size() > kMaxExiBytes) return std::optional<Demand>{};
  exi::Bounds bounds;
  bounds.maxBytes = kMaxExiBytes;
  bounds.maxWorkingBytes = kMaxDecoderMemory;
  bounds.deadline = context.deadline;
  auto root = exi::decode(exi, schemaSetOf(schema), bounds);
  if (!root) {
    // The decoder reports a timeout as one more failure, so the clock is asked again to tell it
    // from a bad document.
    if (late()) return base::unexpected("decoding deadline passed");
    return std::optional<Demand>{};
  }
  return demandOf(*root, schema, request, context);
}

}  // namespace ohmbrook::v2g
