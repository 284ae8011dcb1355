/*
 * Decodes a bit-packed EXI document into a tree of named nodes, guided by the grammar tables of a
 * schema set. A Decoder reads header and root in document, walks the grammar in content with its
 * own stack of open elements, and fills typed data in value. All steps share one bit position, so
 * each must take exactly its own bits or everything after it is misread. The first failure leaves
 * its text in error_ and travels up as false, and the partial tree is dropped.
 */
#include "v2g/exi/decoder.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string>
#include <utility>

#include "v2g/exi/bit_reader.h"
#include "v2g/exi/grammar.h"

namespace ohmbrook::v2g::exi {

namespace {

using grammar::Event;
using grammar::Representation;

constexpr std::uint8_t kHeaderByte = 0x80;  // distinguishing bits 10, no options, version 1
constexpr unsigned kDeadlineEvery = 64;  // loop turns between clock reads, the first one included
constexpr std::size_t kReservedDepth = 64;  // deeper than any V2G message; more grows on demand

// Counted against maxWorkingBytes: a node as its share of a child vector that may have doubled.
constexpr std::size_t kNodeCost = 2 * sizeof(Node);

// Writes 1 to 4 bytes depending on the size of the code point: 0xE9 becomes 0xC3 0xA9. The caller
// has already refused surrogates and values above 0x10FFFF.
void appendUtf8(std::string& out, std::uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// The smallest width that can number count choices: 5 need 3 bits, 4 need 2, and a single choice
// needs none and takes nothing from the stream.
unsigned bitsFor(std::size_t count) {
  unsigned n = 0;
  while ((std::size_t{1} << n) < count) ++n;
  return n;
}

// Serves one run only, since position, counters and string table are not reset. The tables and
// bounds are held by reference and must outlive it.
class Decoder {
 public:
  Decoder(std::span<const std::uint8_t> exi, SchemaSet set, const Bounds& bounds)
      : bits_(exi), tables_(grammar::tables(set)), bounds_(bounds) {}

  base::Expected<Node> run(Usage* usage) {
    Node root;
    bool ok = document(root);
    // Usage is filled on failure too, then with the position reached so far. A rootEnd_ of 0 can
    // mean "not reached" because the header alone takes 8 bits.
    if (usage != nullptr) *usage = {rootEnd_ != 0 ? rootEnd_ : bits_.position(), nodes_, highWater_};
    if (!ok) return base::unexpected(std::move(error_));
    return root;
  }

 private:
  // One open element. The node pointer leads into the parent's child vector and stays valid
  // because the parent gets no further child until this frame is popped.
  struct Frame {
    std::uint32_t state;
    std::uint32_t element;
    Node* node;
  };

  // Returns false so that callers can return its result directly. It names the innermost open
  // element; before the root is pushed there is none.
  bool fail(std::string what, std::size_t bit) {
    error_ = "EXI " + std::move(what) + " at bit " + std::to_string(bit);
    if (!stack_.empty()) {
      error_ += " in ";
      error_ += tables_.elements[stack_.back().element].name;
    }
    return false;
  }

  bool outOfBits(std::string_view what) { return fail(std::string("document ends inside ") + std::string(what), bits_.position()); }

  // The sum only grows, so the limit applies to all that was counted over the whole document. It
  // is raised before the check, so highWater_ can include the step that went over.
  bool charge(std::size_t bytes) {
    working_ += bytes;
    if (working_ > highWater_) highWater_ = working_;
    if (working_ > bounds_.maxWorkingBytes) return fail("decoder working memory over its limit", bits_.position());
    return true;
  }

  bool countNode() {
    if (++nodes_ > bounds_.maxNodes) return fail("document has too many elements and attributes", bits_.position());
    return charge(kNodeCost);
  }

  bool document(Node& root) {
    if (bits_.sizeBytes() == 0) return fail("document is empty", 0);
    if (bits_.sizeBytes() > bounds_.maxBytes) return fail("document is longer than its limit", 0);
    std::uint32_t header = 0;
    if (!bits_.read(8, header) || header != kHeaderByte) return fail("header is not 0x80 (bit-packed, no options)", 0);
    std::uint32_t code = 0;
    if (!bits_.read(tables_.documentWidth, code)) return outOfBits("the document event code");
    // The code just after the last root stands for an element outside the schema. With 5 roots,
    // codes 0 to 4 pick one, 5 is SE(*) and anything higher is invalid.
    if (code >= tables_.roots.size()) {
      return fail(code == tables_.roots.size() ? "root is not a schema element (SE(*))" : "invalid document event code",
                  8);
    }
    std::uint32_t element = tables_.roots[code];
    if (!enterElement(element, root)) return false;
    stack_.reserve(std::min<std::size_t>(bounds_.maxDepth, kReservedDepth) + 1);
    stack_.push_back({tables_.elements[element].start, element, &root});
    if (!content()) return false;
    std::size_t used = bits_.position();
    rootEnd_ = used;
    // Rounds up to whole bytes: a root ending after 83 bits uses (83 + 7) / 8 = 11 bytes, and the
    // 5 bits left over are the padding that must be zero.
    std::size_t usedBytes = (used + 7) / 8;
    if (usedBytes != bits_.sizeBytes()) {
      return fail("document ends at byte " + std::to_string(usedBytes) + " of " + std::to_string(bits_.sizeBytes()) +
                      " (bytes left over)",
                  used);
    }
    std::uint32_t padding = 0;
    bits_.read(static_cast<unsigned>(bits_.remaining()), padding);  // under 8 bits, checked above
    if (padding != 0) return fail("padding after the document is not zero", used);
    return true;
  }

  bool enterElement(std::uint32_t element, Node& node) {
    const grammar::Element& e = tables_.elements[element];
    if (e.abstract) return fail("abstract element " + std::string(e.name) + " carries no content", bits_.position());
    node.name = e.name;
    // The frame is pushed by the caller afterwards, so an error from here names the parent
    // element.
    return countNode();
  }

  // One allocation for the usual children of an element instead of one per doubling.
  Node& newChild(Frame& frame) {
    std::vector<Node>& children = frame.node->children;
    if (children.empty()) children.reserve(tables_.elements[frame.element].children);
    // The reference holds until the same element gets its next child, which may move the siblings
    // in memory.
    return children.emplace_back();
  }

  // Uses its own stack instead of recursion, so nested elements do not deepen the call stack. Each
  // turn reads one event code in the top frame's state and follows one production; the loop ends
  // when the root's frame is popped.
  bool content() {
    // Held locally: stores into the tree may alias anything, so members would be reloaded.
    const grammar::State* const states = tables_.states.data();
    const grammar::Production* const productions = tables_.productions.data();
    unsigned turns = 0;
    while (!stack_.empty()) {
      if (turns++ % kDeadlineEvery == 0) {
        if (bounds_.deadline != std::chrono::steady_clock::time_point::max() &&
            std::chrono::steady_clock::now() >= bounds_.deadline) {
          return fail("decoding stopped by its deadline", bits_.position());
        }
      }
      Frame& frame = stack_.back();
      const grammar::State& state = states[frame.state];
      std::size_t at = bits_.position();
      std::uint32_t code = 0;
      if (!bits_.read(state.width, code)) return outOfBits("an event code");
      if (code >= state.count) return secondLevel(state, code, at);
      const grammar::Production& p = productions[state.firstProduction + code];
      switch (p.event) {
        case Event::StartElement: {
          if (stack_.size() >= bounds_.maxDepth) return fail("elements nested deeper than the limit", at);
          // Stored before the child is pushed, so that the parent goes on from here once the
          // child's EndElement pops its frame. The push may move the stack's frames, so frame must
          // not be used after it.
          frame.state = p.next;
          Node& child = newChild(frame);
          if (!enterElement(p.target, child)) return false;
          stack_.push_back({tables_.elements[p.target].start, p.target, &child});
          break;
        }
        case Event::Attribute: {
          const grammar::Attribute& a = tables_.attributes[p.target];
          frame.state = p.next;
          Node& child = newChild(frame);
          child.name = a.name;
          child.attribute = true;
          if (!countNode() || !value(tables_.simpleTypes[a.type], a.qname, child)) return false;
          break;
        }
        // Text goes into the open element's own node, while an attribute gets a child node.
        case Event::Characters:
          frame.state = p.next;
          if (!value(tables_.simpleTypes[p.target], tables_.elements[frame.element].qname, *frame.node)) return false;
          break;
        case Event::EndElement:
          stack_.pop_back();
          break;
        case Event::StartAny:
          return fail("schema-less element (SE(*)) is not supported", at);
        case Event::CharactersUntyped:
          return fail("untyped character data (mixed content) is not supported", at);
      }
    }
    return true;
  }

  // An escape to the second level (strict = false): named from the state's kind, then refused.
  bool secondLevel(const grammar::State& state, std::uint32_t code, std::size_t at) {
    // With 2 productions, codes 0 and 1 never get here, 2 is the escape and 3 is invalid.
    if (code > state.count) return fail("invalid event code " + std::to_string(code), at);
    // Position in this array is the second-level code, so the order of the additions matters. A
    // first state that takes attributes and has no end event fills all 7 places, which need 3
    // bits.
    std::array<std::string_view, 7> events{};
    std::size_t n = 0;
    if ((state.flags & grammar::kHasEnd) == 0) events[n++] = "EE";
    if ((state.flags & grammar::kFirstState) != 0) {
      events[n++] = "AT(xsi:type)";
      events[n++] = "AT(xsi:nil)";
    }
    if ((state.flags & grammar::kAttributeState) != 0) {
      events[n++] = "AT(*)";
      events[n++] = "AT[untyped]";
    }
    events[n++] = "SE(*)";
    events[n++] = "CH[untyped]";
    std::uint32_t second = 0;
    if (!bits_.read(bitsFor(n), second) || second >= n) {
      return fail("second-level event code (deviation from the schema) is not supported", at);
    }
    return fail("second-level event " + std::string(events[second]) + " (deviation from the schema) is not supported",
                at);
  }

  // EXI Unsigned Integer: 7-bit groups, least significant first, high bit = more follow.
  bool unsignedInteger(std::uint64_t& out, unsigned maxOctets) {
    // The number 300 arrives as 0xAC 0x02: 0x2C is 44, and 2 << 7 adds 256.
    out = 0;
    for (unsigned i = 0; i < maxOctets; ++i) {
      std::uint32_t octet = 0;
      if (!bits_.read(8, octet)) return outOfBits("an unsigned integer");
      std::uint64_t group = octet & 0x7F;
      // The tenth group starts at bit 63, so only 0 or 1 fits; higher bits would be shifted out
      // unnoticed.
      if (i == 9 && group > 1) return fail("unsigned integer over 64 bits", bits_.position() - 8);
      out |= group << (7 * i);
      if ((octet & 0x80) == 0) return true;
    }
    return fail("unsigned integer longer than its type allows", bits_.position());
  }

  // The type decides which alternative node.value gets, and readers must expect both integer
  // kinds: Signed and NBit with a negative minimum store int64, Unsigned and the other NBit types
  // store uint64. Only strings use qname, to find their part of the string table.
  bool value(const grammar::SimpleType& type, std::uint32_t qname, Node& node) {
    std::size_t at = bits_.position();
    switch (type.representation) {
      case Representation::Boolean: {
        std::uint32_t bit = 0;
        if (!bits_.read(1, bit)) return outOfBits("a boolean");
        node.value = bit != 0;
        return true;
      }
      case Representation::NBit: {
        std::uint32_t raw = 0;
        if (!bits_.read(type.bits, raw)) return outOfBits("a bounded integer");
        if (type.minimum < 0) {
          // The bits are an offset from the minimum. With a range of -3 to 3 in 3 bits, raw 5 is
          // 2, while raw 7 would be 4 and is refused.
          std::int64_t v = type.minimum + static_cast<std::int64_t>(raw);
          if (v > static_cast<std::int64_t>(type.maximum)) return fail("integer above its type's maximum", at);
          node.value = v;
        } else {
          std::uint64_t v = static_cast<std::uint64_t>(type.minimum) + raw;
          if (v > type.maximum) return fail("integer above its type's maximum", at);
          node.value = v;
        }
        return true;
      }
      case Representation::Unsigned: {
        std::uint64_t v = 0;
        if (!unsignedInteger(v, 10)) return false;
        if (v < static_cast<std::uint64_t>(type.minimum) || v > type.maximum) {
          return fail("integer outside its type's range", at);
        }
        node.value = v;
        return true;
      }
      case Representation::Signed: {
        std::uint32_t negative = 0;
        if (!bits_.read(1, negative)) return outOfBits("an integer");
        std::uint64_t magnitude = 0;
        if (!unsignedInteger(magnitude, 10)) return false;
        if (magnitude > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
          return fail("integer over 64 bits", at);
        }
        // Negative numbers are sent as their distance below -1: sign 1 with magnitude 4 is -5.
        // Negating first and then subtracting 1 lets the largest allowed magnitude reach the
        // lowest int64 without overflow.
        std::int64_t v = negative != 0 ? -static_cast<std::int64_t>(magnitude) - 1 : static_cast<std::int64_t>(magnitude);
        if (v < type.minimum || v > static_cast<std::int64_t>(type.maximum)) {
          return fail("integer outside its type's range", at);
        }
        node.value = v;
        return true;
      }
      case Representation::Enumeration: {
        std::uint32_t index = 0;
        if (!bits_.read(type.bits, index)) return outOfBits("an enumeration value");
        if (index >= type.enumCount) return fail("enumeration value " + std::to_string(index) + " does not exist", at);
        node.value = Enumerated{index, tables_.enumNames[type.firstEnum + index]};
        return true;
      }
      case Representation::Binary:
        return binary(type, node);
      case Representation::String:
        return string(type, qname, node);
    }
    return fail("unknown value representation", at);
  }

  // Checks a length before anything is allocated for it: the limit, the schema, the bits left.
  bool lengthFits(std::uint64_t length, std::uint32_t schemaMax, std::size_t at) {
    if (length > bounds_.maxStringBytes) return fail("value longer than the limit", at);
    if (schemaMax != 0 && length > schemaMax) return fail("value longer than its schema allows", at);
    // Each byte or character takes at least 8 bits, so this holds for binary and string alike.
    // Dividing the remaining bits avoids the overflow that length * 8 could have.
    if (length > bits_.remaining() / 8) return fail("document ends inside a value of " + std::to_string(length), at);
    return true;
  }

  bool binary(const grammar::SimpleType& type, Node& node) {
    std::size_t at = bits_.position();
    std::uint64_t length = 0;
    if (!unsignedInteger(length, 10)) return false;
    if (!lengthFits(length, type.maxLength, at) || !charge(length)) return false;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(length));
    for (auto& b : bytes) {
      std::uint32_t octet = 0;
      bits_.read(8, octet);  // length was checked against the bits left
      b = static_cast<std::uint8_t>(octet);
    }
    node.value = std::move(bytes);
    return true;
  }

  // The first number selects the form: 0 is a hit among this qname's values, 1 a hit among all
  // values, and anything higher is a new string of that number minus 2 characters, so 7 announces
  // 5.
  bool string(const grammar::SimpleType& type, std::uint32_t qname, Node& node) {
    std::size_t at = bits_.position();
    std::uint64_t prefix = 0;
    if (!unsignedInteger(prefix, 10)) return false;
    if (prefix == 0) {  // local-value hit: index among this qname's earlier values
      std::size_t local = 0;
      // The local values of all qnames share one vector, so this qname's are counted first. The
      // count sets the index width: 3 earlier values take 2 bits, a single one takes none.
      for (const auto& entry : localValues_) local += entry.first == qname ? 1 : 0;
      if (local == 0) return fail("string-table hit into an empty local partition", at);
      std::uint32_t index = 0;
      if (!bits_.read(bitsFor(local), index)) return outOfBits("a string-table index");
      if (index >= local) return fail("string-table index past its local partition", at);
      for (const auto& entry : localValues_) {
        // The index is lowered only at entries of this qname, so index 1 skips the first match and
        // stops at the second. As index is below local, the loop returns before it runs out.
        if (entry.first == qname && index-- == 0) {
          node.value = globalValues_[entry.second];
          // The node gets its own copy, so a hit is charged like new text although it took only a
          // few bits of input.
          return charge(globalValues_[entry.second].size());
        }
      }
    }
    if (prefix == 1) {  // global-value hit
      if (globalValues_.empty()) return fail("string-table hit into an empty global partition", at);
      std::uint32_t index = 0;
      if (!bits_.read(bitsFor(globalValues_.size()), index)) return outOfBits("a string-table index");
      if (index >= globalValues_.size()) return fail("string-table index past its global partition", at);
      node.value = globalValues_[index];
      return charge(globalValues_[index].size());
    }
    std::uint64_t characters = prefix - 2;
    if (!lengthFits(characters, type.maxLength, at)) return false;
    std::string text;
    text.reserve(static_cast<std::size_t>(characters));
    for (std::uint64_t i = 0; i < characters; ++i) {
      std::uint64_t cp = 0;
      std::size_t charAt = bits_.position();
      if (!unsignedInteger(cp, 3)) return false;
      if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return fail("character is not a Unicode scalar value", charAt);
      appendUtf8(text, static_cast<std::uint32_t>(cp));
      // Checked again in bytes, because lengthFits counted characters and one of them can take 4
      // bytes in UTF-8.
      if (text.size() > bounds_.maxStringBytes) return fail("value longer than the limit", at);
    }
    // The text is counted twice because the string table and the node both keep it.
    if (!charge(2 * text.size() + sizeof(std::string))) return false;
    // An empty string is not entered, since an extra entry would shift later indexes and could
    // widen them. Other strings join both partitions at once, the local one by global index, so
    // entries must keep their places.
    if (characters > 0) {
      globalValues_.push_back(text);
      localValues_.emplace_back(qname, static_cast<std::uint32_t>(globalValues_.size() - 1));
    }
    node.value = std::move(text);
    return true;
  }

  BitReader bits_;
  const grammar::Tables& tables_;
  const Bounds& bounds_;
  std::vector<Frame> stack_;
  std::vector<std::string> globalValues_;                         // string table, global partition
  std::vector<std::pair<std::uint32_t, std::uint32_t>> localValues_;  // (qname, global index) in order
  std::size_t nodes_ = 0;
  std::size_t rootEnd_ = 0;  // bit after the root's end, once reached
  std::size_t working_ = 0;
  std::size_t highWater_ = 0;
  std::string error_;
};

}  // namespace

std::string_view schemaSetName(SchemaSet set) {
  switch (set) {
    case SchemaSet::AppProtocol: return "AppProtocol";
    case SchemaSet::Din: return "DIN";
    case SchemaSet::Iso2: return "ISO-2";
    case SchemaSet::Iso20Common: return "ISO-20 Common";
    case SchemaSet::Iso20Ac: return "ISO-20 AC";
    case SchemaSet::Iso20Dc: return "ISO-20 DC";
    case SchemaSet::Iso20Acdp: return "ISO-20 ACDP";
    case SchemaSet::Iso20Wpt: return "ISO-20 WPT";
  }
  return "unknown";
}

const Node* Node::find(std::string_view childName) const {
  for (const Node& child : children) {
    if (child.name == childName) return &child;
  }
  return nullptr;
}

base::Expected<Node> decode(std::span<const std::uint8_t> exi, SchemaSet set, const Bounds& bounds, Usage* usage) {
  // Refuses a value cast from outside the enumeration before it reaches the tables. Iso20Wpt must
  // stay the highest enumerator, or sets above it would be refused too.
  if (static_cast<std::size_t>(set) > static_cast<std::size_t>(SchemaSet::Iso20Wpt)) {
    return base::unexpected("EXI schema set unknown");
  }
  return Decoder(exi, set, bounds).run(usage);
}

}  // namespace ohmbrook::v2g::exi
