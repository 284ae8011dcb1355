/*
 * Turns the text of one bridge request into a call on the desk and the desk's reply back into JSON
 * text, and holds the two page scripts that send such requests. Both scripts export the same
 * call(), pack the method name and arguments alike and throw when the answer has a string error,
 * so a page can use either transport unchanged.
 */
#include "app/bridge_call.h"

namespace ohmbrook::app {

BridgeAnswer answerBridge(const desktop::Desk& desk, const base::Context& ctx, std::string_view request) {
  auto refuse = [](const std::string& why) {
    return BridgeAnswer{false, base::writeJson(desktop::replyJson({nullptr, "invalid bridge request: " + why}))};
  };
  base::Json doc;
  try {
    doc = base::parseJson(request, 64);
  } catch (const base::JsonError& e) {
    return refuse(e.what());
  }
  if (!doc.is_object()) return refuse("expected an object");
  const base::Json* method = base::findMember(doc, "method");
  if (!method || !method->is_string()) return refuse("method must be a string");
  // Missing and null args both reach the desk as an empty list; {"method": "Desk.Name", "args": 7}
  // is refused.
  const base::Json* args = base::findMember(doc, "args");
  base::Json none = base::Json::array();
  if (args && !args->is_array() && !args->is_null()) return refuse("args must be a list");
  desktop::Reply reply = desk.call(ctx, method->get<std::string>(), args && args->is_array() ? *args : none);
  // True even when the reply carries an error: false is kept for requests that never reached the
  // desk.
  return {true, base::writeJson(desktop::replyJson(reply))};
}

// The token comes from the address fragment, which browsers don't send to the server. A body that
// isn't JSON becomes an error naming the HTTP status.
std::string_view serveBridgeScript() {
  return R"JS(// Bridge of the serve shell: calls travel as JSON over POST /bridge with the launch token.
const token = location.hash.slice(1);

export async function call(name, ...args) {
  const response = await fetch('/bridge', {
    method: 'POST',
    headers: { 'Content-Type': 'application/json', 'X-Ohmbrook-Token': token },
    body: JSON.stringify({ method: name, args }),
  });
  let answer;
  try {
    answer = await response.json();
  } catch {
    throw new Error('bridge answered ' + response.status);
  }
  if (answer && typeof answer.error === 'string') throw new Error(answer.error);
  return answer ? answer.result : undefined;
}
)JS";
}

std::string_view desktopBridgeScript() {
  return R"JS(// Bridge of the desktop window: request and answer travel as JSON text, so member order survives.
const handler = globalThis.webkit?.messageHandlers?.ohmbrook;
if (!handler) throw new Error('no desktop bridge');

export async function call(name, ...args) {
  const text = await handler.postMessage(JSON.stringify({ method: name, args }));
  const answer = JSON.parse(text);
  if (answer && typeof answer.error === 'string') throw new Error(answer.error);
  return answer ? answer.result : undefined;
}
)JS";
}

}  // namespace ohmbrook::app
