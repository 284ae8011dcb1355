// The page's bridge in the window: a script message handler with reply. Requests are answered
// on the shell's workers and the replies go back on the interface thread.
#pragma once

#include <string>

#include <webkit2/webkit2.h>

#include "app/start_up.h"

namespace ohmbrook::app {

// One request of the window and its answer. A request may carry station passwords, so every
// buffer of it is wiped: the request text once answered, the answer when the exchange ends.
class BridgeExchange {
 public:
  // Takes the text that JavaScriptCore handed out with g_malloc.
  explicit BridgeExchange(char* request);
  ~BridgeExchange();
  BridgeExchange(const BridgeExchange&) = delete;
  BridgeExchange& operator=(const BridgeExchange&) = delete;

  // On a worker: answers the request, then wipes and frees it.
  void answer(const desktop::Desk& desk, const base::Context& ctx);
  const std::string& answerText() const { return answer_; }

 private:
  void dropRequest();

  char* request_;
  std::string answer_;
};

// Registers the handler "ohmbrook" that the window's bridge script posts to.
void connectWindowBridge(WebKitUserContentManager* content, Services& services);

}  // namespace ohmbrook::app
