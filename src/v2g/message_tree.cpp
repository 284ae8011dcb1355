/*
 * Cuts one conversation out of a packet capture and renders one of its messages as JSON.
 * messageTree splits the capture into conversations, checks that the chosen one opens with the DIN
 * negotiation, then decodes each message in order, listing every name and running treeOf on the
 * wanted one. treeOf walks the decoded nodes recursively and first asks physicalLeaf whether a
 * node folds into a single value. One deadline covers all the decoding, not each message.
 */
#include "v2g/message_tree.h"

#include <chrono>
#include <optional>
#include <string>

#include "base/encoding.h"
#include "v2g/decoder_token.h"
#include "v2g/error.h"
#include "v2g/limits.h"
#include "v2g/negotiation.h"
#include "v2g/streams.h"
#include "v2g/wire.h"

namespace ohmbrook::v2g {

namespace {

// Value × 10^Multiplier; dividing for negative exponents keeps 123 × 10^-1 at exactly 12.3.
double scaled(double value, std::int64_t multiplier) {
  double scale = 1;
  // The power of ten is built as a whole number so that a negative exponent needs just one
  // division: 3 / 10 gives 0.3, where 3 × 0.1 would give 0.30000000000000004.
  for (std::int64_t i = multiplier < 0 ? -multiplier : multiplier; i > 0; --i) scale *= 10;
  return multiplier < 0 ? value / scale : value * scale;
}

// The decoder picks int64 or uint64 by the schema's range, so both are tried; a null node is fine,
// which lets callers pass the result of find() directly.
std::optional<double> integerOf(const exi::Node* node) {
  if (node == nullptr) return std::nullopt;
  if (const auto* i = std::get_if<std::int64_t>(&node->value)) return static_cast<double>(*i);
  if (const auto* u = std::get_if<std::uint64_t>(&node->value)) return static_cast<double>(*u);
  return std::nullopt;
}

// Physical-value elements: Multiplier and Value, with an optional Unit enumeration, nothing else.
bool physicalLeaf(const exi::Node& node, base::Json& out) {
  // Attributes count as children too, so an element with one, or with any extra child, is rendered
  // the ordinary way.
  const std::size_t expected = node.find("Unit") != nullptr ? 3 : 2;
  if (node.children.size() != expected) return false;
  const auto multiplier = integerOf(node.find("Multiplier"));
  const auto value = integerOf(node.find("Value"));
  if (!multiplier || !value) return false;
  std::string unit;
  if (const exi::Node* u = node.find("Unit")) {
    const auto* literal = std::get_if<exi::Enumerated>(&u->value);
    if (literal == nullptr) return false;
    unit = literal->name;
  }
  // Written only after every check, so a false return leaves out untouched for treeOf to continue
  // with.
  out["value"] = scaled(*value, static_cast<std::int64_t>(*multiplier));
  out["unit"] = unit;
  return true;
}

// The body's message name: the root of a handshake document, the Body's child of a V2G_Message.
std::string messageName(const exi::Node& root) {
  if (const exi::Node* body = root.find("Body")) {
    for (const exi::Node& child : body->children)
      if (!child.attribute) return std::string(child.name);
    return std::string(body->name);
  }
  return std::string(root.name);
}

exi::Bounds readBounds(std::chrono::steady_clock::time_point deadline) {
  exi::Bounds bounds;
  bounds.maxBytes = kMaxExiBytes;
  bounds.maxWorkingBytes = kMaxDecoderMemory;
  bounds.deadline = deadline;
  return bounds;
}

}  // namespace

base::Json treeOf(const exi::Node& node) {
  base::Json out = base::Json::object();
  out["name"] = std::string(node.name);
  if (node.attribute) out["attribute"] = true;
  if (physicalLeaf(node, out)) return out;
  std::visit(
      [&out](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, exi::Enumerated>) out["value"] = std::string(v.name);
        else if constexpr (std::is_same_v<T, std::vector<std::uint8_t>>)
          out["hex"] = base::hexEncode(std::string(v.begin(), v.end()));
        else if constexpr (!std::is_same_v<T, std::monostate>) out["value"] = v;
      },
      node.value);
  if (!node.children.empty()) {
    base::Json children = base::Json::array();
    for (const exi::Node& child : node.children) children.push_back(treeOf(child));
    out["children"] = std::move(children);
  }
  return out;
}

base::Expected<base::Json> messageTree(std::span<const std::uint8_t> capture, std::int64_t index,
                                       std::int64_t packet) {
  const auto fail = [] { return base::unexpected(kInvalidLog); };
  if (index < 0 || index >= static_cast<std::int64_t>(kMaxConversations)) return fail();
  auto token = takeDecoderToken();
  if (!token) return fail();
  // Started after the token is taken, so getting it does not use up reading time.
  const auto deadline = std::chrono::steady_clock::now() + kReadDeadline;

  auto records = wire(capture, kHeaderDinIso2);
  if (!records) return fail();
  auto conversations = splitStreams(std::move(*records));
  if (!conversations || static_cast<std::size_t>(index) >= conversations->size()) return fail();
  const std::vector<Record>& rows = (*conversations)[static_cast<std::size_t>(index)].rows;
  // The size test keeps rows[0] and rows[1] valid, here and in the loop, where the first two rows
  // are decoded as the handshake.
  if (rows.size() < 2 || !isDinNegotiationRequest(rows[0].payload) || !isDinNegotiationResponse(rows[1].payload))
    return fail();

  base::Json chosen;
  base::Json messages = base::Json::array();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (std::chrono::steady_clock::now() >= deadline) return fail();
    const Record& r = rows[i];
    const exi::SchemaSet set = i < 2 ? exi::SchemaSet::AppProtocol : exi::SchemaSet::Din;
    auto root = exi::decode(r.payload, set, readBounds(deadline));
    base::Json listed = base::Json::object();
    listed["packet"] = r.line;
    // A message that does not decode is only listed without a name, unless it is the requested
    // one, which fails below.
    listed["name"] = root ? messageName(*root) : "";
    messages.push_back(std::move(listed));
    if (r.line != packet) continue;
    if (!root) return fail();
    chosen = base::Json::object();
    chosen["packet"] = r.line;
    // The first message is the negotiation request, so its sender marks every request.
    chosen["request"] = r.src == rows[0].src;
    chosen["ms"] = (r.us - rows[0].us) / 1000;
    chosen["schema"] = std::string(exi::schemaSetName(set));
    chosen["tree"] = treeOf(*root);
  }
  if (chosen.is_null()) return fail();
  // Added last because the list is complete only after the loop, which goes on past the match.
  chosen["messages"] = std::move(messages);
  return chosen;
}

}  // namespace ohmbrook::v2g
