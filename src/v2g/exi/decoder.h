// Schema-informed EXI 1.0 decoder for the vehicle-side documents: the supportedAppProtocol handshake,
// DIN 70121 and ISO 15118-2 V2G_Message, and the ISO 15118-20 message sets.
//
// Options are the ones V2G agrees out of band: bit-packed, no compression, strict = false, no
// fragments, nothing preserved, no datatype map. The grammars are generated from the XSDs at build
// time (tools/exi_grammar.py); this header is all a caller needs.
//
// What decode() accepts:
//  - the EXI body only (no V2GTP header); its first byte must be 0x80;
//  - one root element of the set's global elements; a schema-less root (SE(*)) is refused;
//  - first-level events only: an escape to a second-level event (xsi:type, xsi:nil, undeclared
//    content) is refused, naming the event and its bit position;
//  - string-table hits (local and global) are resolved as EXI defines them;
//  - the document must be consumed exactly: after the root's end, only the zero padding up to the
//    next byte boundary may follow. Anything else is an error.
// Every error is one line: what went wrong, at which bit, inside which element.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/expected.h"

namespace ohmbrook::v2g::exi {

enum class SchemaSet : std::uint8_t { AppProtocol, Din, Iso2, Iso20Common, Iso20Ac, Iso20Dc, Iso20Acdp, Iso20Wpt };

// "AppProtocol", "DIN", "ISO-2", "ISO-20 Common", … for messages and logs.
std::string_view schemaSetName(SchemaSet set);

// An enumeration value: index = position in the schema's enumeration, name = its literal.
struct Enumerated {
  std::uint32_t index = 0;
  std::string_view name;
  bool operator==(const Enumerated&) const = default;
};

// One element or attribute of the decoded document.
//  - value: monostate for complex content (or an empty simple value), bool for xs:boolean,
//    int64 for integer types whose range allows negatives, uint64 for the non-negative ones,
//    Enumerated for enumerations, std::string (UTF-8) for strings/anyURI/ID, bytes for
//    hexBinary/base64Binary.
//  - attributes come first among the children, in the order they were read (EXI sorts them).
struct Node {
  std::string_view name;  // local name, from the generated tables (static storage)
  bool attribute = false;
  std::variant<std::monostate, bool, std::int64_t, std::uint64_t, Enumerated, std::string, std::vector<std::uint8_t>>
      value;
  std::vector<Node> children;  // document order

  // First child of that local name, or nullptr.
  const Node* find(std::string_view childName) const;
};

// Limits on one decode; every one ends the decode with an error when passed.
struct Bounds {
  std::size_t maxBytes = 4096;              // EXI body length
  std::size_t maxDepth = 32;                // element nesting
  std::size_t maxNodes = 4096;              // elements + attributes
  std::size_t maxStringBytes = 4096;        // one string (UTF-8) or one binary value
  std::size_t maxWorkingBytes = 4u << 20;   // tree + string table, counted as allocated
  std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max();
};

// What one decode used, for benchmarks and limits.
struct Usage {
  std::size_t bitsUsed = 0;      // up to the root's end, without padding
  std::size_t nodes = 0;
  std::size_t workingBytes = 0;  // high-water mark of the memory counted against maxWorkingBytes
};

// Decodes one EXI document of the given schema set into its typed tree (the root element).
base::Expected<Node> decode(std::span<const std::uint8_t> exi, SchemaSet set, const Bounds& bounds = {},
                            Usage* usage = nullptr);

}  // namespace ohmbrook::v2g::exi
