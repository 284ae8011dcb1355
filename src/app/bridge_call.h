// One bridge request as text in, one answer as text out: {"result": ...} or {"error": "..."}.
#pragma once

#include <string>
#include <string_view>

#include "base/context.h"
#include "desktop/desk.h"

namespace ohmbrook::app {

struct BridgeAnswer {
  bool wellFormed = true;  // false when the request itself was not a bridge request
  std::string json;
};

// `request` is {"method": "Desk.Name", "args": [...]}.
BridgeAnswer answerBridge(const desktop::Desk& desk, const base::Context& ctx, std::string_view request);

// The two bridge scripts: each exports call(name, ...args).
std::string_view serveBridgeScript();
std::string_view desktopBridgeScript();

}  // namespace ohmbrook::app
