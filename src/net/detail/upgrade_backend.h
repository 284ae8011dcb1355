// What an UpgradeRequest needs from the connection that carries it.
#pragma once

#include "net/websocket_server.h"

namespace ohmbrook::net {

class UpgradeRequest::Backend {
 public:
  std::string method;
  std::string target;
  Headers headers;

  virtual void respond(int status, std::string_view body, const Headers& headers) = 0;
  virtual base::Expected<std::unique_ptr<WebSocket>, Error> upgrade(const base::Context& context,
                                                                    std::string_view subprotocol) = 0;

 protected:
  ~Backend() = default;
};

}  // namespace ohmbrook::net
