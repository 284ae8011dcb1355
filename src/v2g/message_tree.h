// One V2GTP message of a DIN capture's conversation as the readable tree of its EXI document.
#pragma once

#include <cstdint>
#include <span>

#include "base/expected.h"
#include "base/json.h"
#include "v2g/exi/decoder.h"

namespace ohmbrook::v2g {

// The tree as the page shows it, members in this order (those marked * are left out when absent):
// {"name", "attribute"*, "value"*, "unit"*, "hex"*, "children"*}. `value` is the boolean, the
// integer, the enumeration literal or the string; bytes are lower-case `hex`. An element of
// physical-value type (Multiplier, Unit, Value) becomes one leaf: `value` = Value × 10^Multiplier
// and `unit` its Unit literal ("" when the message leaves it out).
base::Json treeOf(const exi::Node& node);

// Message at packet number `packet` of conversation `index` (0-based) of a DIN capture:
// {"packet","request","ms" (from the conversation's first message),"schema","tree",
//  "messages":[{"packet","name"}…]} where `messages` lists every message of the conversation
// with the name of its body ("" when it does not decode). The conversation must open with the
// DIN protocol negotiation (decoded as the handshake); every later message is decoded as DIN.
// Under the decoder token and the read's deadline; every refusal is the read's one error.
base::Expected<base::Json> messageTree(std::span<const std::uint8_t> capture, std::int64_t index,
                                       std::int64_t packet);

}  // namespace ohmbrook::v2g
