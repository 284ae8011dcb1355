// A central system for station-client tests: a TLS WebSocket server on 127.0.0.1 with the hub's
// kind of test certificate, running a script on every connection it upgrades.
#pragma once

#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "base/json.h"
#include "live/certificates.h"
#include "net/test_server.h"

namespace ohmbrook::testing {

struct CentralConnection {
  net::WebSocket& socket;
  std::string protocol;  // the station's offer
  std::string authorization;

  // The next frame from the station, or null when the connection ended.
  base::Json read(std::chrono::milliseconds wait = std::chrono::seconds(20)) {
    auto message = socket.read(base::Context::background(), net::Clock::now() + wait);
    if (!message) return nullptr;
    return base::parseJson(message->payload);
  }
  void send(const base::Json& frame) {
    socket.write(base::Context::background(), net::Clock::now() + std::chrono::seconds(5), base::writeJson(frame));
  }
};

class CentralSystem {
 public:
  using Script = std::function<void(CentralConnection&)>;

  // `clientCAs`: require a client certificate chaining to them. `refuse`: answer the upgrade
  // with this HTTP status instead.
  explicit CentralSystem(Script script, std::optional<net::TrustPool> clientCAs = {}, int refuse = 0)
      : authority_(*live::certificate("127.0.0.1")),
        server_(
            [this, script = std::move(script), refuse](net::UpgradeRequest& request) {
              {
                std::lock_guard lock(mu_);
                arrivals_.push_back(std::chrono::steady_clock::now());
              }
              if (refuse) {
                request.respond(refuse, "no\n");
                return;
              }
              std::string protocol = request.header("Sec-WebSocket-Protocol").value_or("");
              std::string authorization = request.header("Authorization").value_or("");
              auto socket = request.upgrade(base::Context::background(), protocol);
              if (!socket) return;
              {
                std::lock_guard lock(mu_);
                authorizations_.push_back(authorization);
              }
              CentralConnection connection{**socket, protocol, authorization};
              script(connection);
              (*socket)->closeNow();
            },
            options(authority_, std::move(clientCAs))) {}

  std::string url(const std::string& id) const { return server_.url("wss", "/ocpp/" + id); }
  net::TrustPool roots() const { return *live::parseCA(authority_.caPem); }
  std::vector<std::chrono::steady_clock::time_point> arrivals() const {
    std::lock_guard lock(mu_);
    return arrivals_;
  }
  std::vector<std::string> authorizations() const {
    std::lock_guard lock(mu_);
    return authorizations_;
  }

 private:
  static net::WebSocketServerOptions options(const live::TestAuthority& authority,
                                             std::optional<net::TrustPool> clientCAs) {
    net::WebSocketServerOptions out;
    out.tls = net::TlsServerConfig{authority.server, std::move(clientCAs)};
    return out;
  }

  live::TestAuthority authority_;
  mutable std::mutex mu_;
  std::vector<std::chrono::steady_clock::time_point> arrivals_;
  std::vector<std::string> authorizations_;
  TestServer server_;  // last: its connection threads use the fields above
};

}  // namespace ohmbrook::testing
