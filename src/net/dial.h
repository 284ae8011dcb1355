// Opening a WebSocket connection to a server.
#pragma once

#include <memory>
#include <string>

#include "base/context.h"
#include "base/expected.h"
#include "net/error.h"
#include "net/tls.h"
#include "net/websocket.h"
#include "net/websocket_server.h"

namespace ohmbrook::net {

struct DialOptions {
  std::string url;  // ws:// or wss://
  Clock::time_point deadline;  // bounds resolving, connecting and both handshakes
  Headers headers;             // extra request headers, for example Authorization
  std::string subprotocol;     // offered alone
  TlsClientConfig tls;
  // Text messages that are not valid UTF-8 are read as they are (callers that decode frames
  // replace the bad bytes) instead of failing the connection.
  bool lenientText = false;
  // No proxy is used and redirects are never followed: a redirect answer is an ErrorKind::httpStatus.
};

// The connection, with the subprotocol the server answered, or why there is none.
base::Expected<std::unique_ptr<WebSocket>, Error> dial(const base::Context& context, const DialOptions& options);

}  // namespace ohmbrook::net
