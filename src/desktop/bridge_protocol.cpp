#include "desktop/bridge_protocol.h"

#include "desktop/desk.h"
#include "desktop/limits.h"
#include "desktop/wipe.h"

namespace ohmbrook::desktop {

namespace {

// The JSON reader keeps the raw bytes of each token in a scratch buffer that it frees without
// wiping, so the last long string of a request (a password) would stay behind. Read as the first
// element of a list whose second element is a string at least as long as any token of the
// request, the request's bytes in that buffer are overwritten before it is freed.
std::string padding(std::string_view text) { return std::string(text.size() + 2, ' '); }

std::string framed(std::string_view text) {
  std::string out;
  out.reserve(2 * text.size() + 8);
  out += '[';
  out += text;
  out += ",\"";
  out += padding(text);
  out += "\"]";
  return out;
}

base::Json parseRequestText(std::string_view text) {
  std::string frame = framed(text);
  WipeOnExit wipeFrame(frame);
  try {
    base::Json doc = base::parseJson(frame, kBridgeDepth + 1);
    // Two elements, the second the padding: the text was exactly one JSON value.
    if (doc.size() == 2 && doc[1] == padding(text)) {
      base::Json first = std::move(doc[0]);
      return first;
    }
    wipeJson(doc);
  } catch (const base::JsonError&) {
  }
  // Not one JSON value: read alone, the text fails with the reader's own reason.
  return base::parseJson(text, kBridgeDepth);
}

}  // namespace

base::Expected<BridgeRequest> parseBridgeRequest(std::string_view text) {
  auto refuse = [](std::string why) { return base::unexpected("invalid bridge request: " + why); };
  base::Json doc;
  try {
    doc = parseRequestText(text);
  } catch (const base::JsonError& e) {
    return refuse(e.what());
  }
  WipeOnExit wipeOnExit(doc);
  if (!doc.is_object()) return refuse("expected an object");
  base::Json* method = const_cast<base::Json*>(base::findMember(doc, "method"));
  if (!method || !method->is_string()) return refuse("method must be a string");
  base::Json* args = const_cast<base::Json*>(base::findMember(doc, "args"));
  if (args && !args->is_array() && !args->is_null()) return refuse("args must be a list");
  // Moved out, so the document keeps no second copy of the arguments.
  BridgeRequest request{std::move(method->get_ref<std::string&>()), base::Json::array()};
  if (args && args->is_array()) request.args = std::move(*args);
  return request;
}

std::string answerText(const Reply& reply) {
  base::Json out = base::Json::object();
  if (reply.ok()) out["result"] = reply.value();
  else out["error"] = reply.error();
  return base::writeJson(out);
}

BridgeAnswer answerBridge(const Desk& desk, const base::Context& ctx, std::string_view text) {
  auto request = parseBridgeRequest(text);
  if (!request.ok()) return {false, answerText(base::unexpected(request.error()))};
  Reply reply = desk.call(ctx, request->method, request->args);
  wipeJson(request->args);
  return {true, answerText(reply)};
}

}  // namespace ohmbrook::desktop
