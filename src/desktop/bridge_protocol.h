// The bridge's wire form, the same in both shells. A request is the text
// {"method": "Desk.Name", "args": [...]}; its answer is {"result": value} or {"error": "text"}.
#pragma once

#include <string>
#include <string_view>

#include "base/context.h"
#include "base/expected.h"
#include "base/json.h"

namespace ohmbrook::desktop {

class Desk;

// Bridge names are the service's name, a point and the method.
inline constexpr std::string_view kServicePrefix = "Desk.";

// What a method answers: its value as JSON, or its error text.
using Reply = base::Expected<base::Json>;

struct BridgeRequest {
  std::string method;  // full bridge name
  base::Json args;     // a list; an absent or null "args" is the empty list
};

// The parsed document is wiped before this returns; the caller wipes the request's `args`.
// Refuses text that is not a request with "invalid bridge request: " and the reason.
base::Expected<BridgeRequest> parseBridgeRequest(std::string_view text);

// {"result": value} or {"error": "text"}.
std::string answerText(const Reply& reply);

struct BridgeAnswer {
  bool wellFormed = true;  // false when the request itself was not a bridge request
  std::string json;
};

// Parses, calls and answers. Every buffer that held parts of `request` is wiped before this
// returns; the caller wipes `request` itself.
BridgeAnswer answerBridge(const Desk& desk, const base::Context& ctx, std::string_view request);

}  // namespace ohmbrook::desktop
