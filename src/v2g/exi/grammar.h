// The shape of the generated grammar tables (tools/exi_grammar.py writes them from the XSDs).
//
// Per schema set: the global elements sorted for the document grammar, one flat array of the
// normalized grammar states of every element type, and each state's first-level productions in
// event-code order. An element's grammar starts at its `start` state; a production's `next` is
// the state after it (EndElement has none).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "v2g/exi/decoder.h"

namespace ohmbrook::v2g::exi::grammar {

enum class Event : std::uint8_t {
  StartElement,       // target = element index
  StartAny,           // SE(*): schema-less content, refused
  Attribute,          // target = attribute index
  Characters,         // target = simple type index
  CharactersUntyped,  // mixed content text, refused
  EndElement,
};

struct Production {
  Event event;
  std::uint32_t target;
  std::uint32_t next;
};

// Flags of a state, for naming a second-level event.
inline constexpr std::uint8_t kFirstState = 1;      // state 0 of its grammar (xsi:type, xsi:nil)
inline constexpr std::uint8_t kAttributeState = 2;  // before the content (AT(*), AT[untyped])
inline constexpr std::uint8_t kHasEnd = 4;          // EE is a first-level production

struct State {
  std::uint32_t firstProduction;
  std::uint16_t count;  // N first-level productions; code N is the escape
  std::uint8_t width;   // ceil(log2(N + 1))
  std::uint8_t flags;
};

struct Element {
  std::string_view name;
  std::uint32_t qname;  // string-table partition
  std::uint32_t start;
  std::uint16_t children;  // room reserved on the first child: attributes and particles, no repeats
  bool abstract;        // abstract element or abstract type: never valid without xsi:type
};

struct Attribute {
  std::string_view name;
  std::uint32_t qname;
  std::uint32_t type;
};

enum class Representation : std::uint8_t { Boolean, NBit, Unsigned, Signed, Enumeration, Binary, String };

struct SimpleType {
  Representation representation;
  std::uint8_t bits;       // NBit and Enumeration width
  std::int64_t minimum;    // integer range after facets
  std::uint64_t maximum;   // as the two's-complement bits of an int64 for Signed
  std::uint32_t firstEnum;
  std::uint32_t enumCount;
  std::uint32_t maxLength;  // characters or octets; 0 = none in the schema
};

struct Tables {
  std::span<const Element> elements;
  std::span<const Attribute> attributes;
  std::span<const SimpleType> simpleTypes;
  std::span<const std::string_view> enumNames;
  std::span<const std::uint32_t> roots;  // element indices in document-grammar order
  std::span<const State> states;
  std::span<const Production> productions;
  std::uint32_t qnameCount;
  std::uint8_t documentWidth;  // ceil(log2(roots + 1)): the last code is SE(*)
};

const Tables& tables(SchemaSet set);

}  // namespace ohmbrook::v2g::exi::grammar
