// A WebSocketServer on 127.0.0.1 serving on its own thread for the length of a test.
#pragma once

#include <stdexcept>
#include <string>
#include <thread>

#include "net/raw_exchange.h"
#include "net/websocket_server.h"

namespace ohmbrook::testing {

class TestServer {
 public:
  explicit TestServer(net::UpgradeHandler handler, net::WebSocketServerOptions options = {}) {
    // Overrides whatever address the caller put into the options.
    options.address = "127.0.0.1";
    auto server = net::WebSocketServer::listen(std::move(options), std::move(handler));
    if (!server) throw std::runtime_error("listen: " + server.error().text);
    server_ = std::move(*server);
    // Listening has succeeded by now, so port() and url() work as soon as the constructor returns,
    // and early clients wait in the backlog.
    thread_ = std::thread([this] { server_->serve(); });
  }
  ~TestServer() {
    // Closing makes serve() return; the join must follow it, and both must precede the destruction
    // of server_.
    server_->close();
    thread_.join();
  }

  std::uint16_t port() const { return server_->port(); }
  std::string url(const std::string& scheme, const std::string& path) const {
    return scheme + "://127.0.0.1:" + std::to_string(port()) + path;
  }

 private:
  std::unique_ptr<net::WebSocketServer> server_;
  std::thread thread_;
};

}  // namespace ohmbrook::testing
