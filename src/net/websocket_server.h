// A listener that reads one HTTP request per connection (TLS or plain) and hands it to a
// handler, which either answers it or upgrades it to a WebSocket.
//
// Each accepted connection runs on its own thread; the handler runs there too and may keep the
// upgraded connection for as long as it likes.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/context.h"
#include "base/expected.h"
#include "net/error.h"
#include "net/limits.h"
#include "net/tls.h"
#include "net/websocket.h"

namespace ohmbrook::net {

using Headers = std::vector<std::pair<std::string, std::string>>;

struct BasicCredentials {
  std::string user;
  std::string password;
};

struct WebSocketServerOptions {
  std::string address;     // IPv4 dotted text
  std::uint16_t port = 0;  // 0: the system picks one
  std::optional<TlsServerConfig> tls;  // absent: plain TCP
  // Connections open at once, from accept to close; a further one is closed before TLS. 0: no bound.
  std::size_t maxConnections = 0;
  Clock::duration headerTimeout = defaultHeaderTimeout;  // TLS handshake and request head
  Clock::duration writeTimeout = defaultWriteTimeout;    // the answer or the upgrade response
  std::size_t maxHeaderBytes = defaultMaxHeaderBytes;
  // Receives one line per failed connection ("TLS handshake error from ...: ...").
  std::function<void(const std::string&)> errorLog;
};

// One request; answered at most once, by respond or upgrade.
class UpgradeRequest {
 public:
  class Backend;
  UpgradeRequest(Backend& backend, PeerCertificate peer);

  const std::string& method() const;
  const std::string& target() const;  // as sent
  // The target's path, percent-decoded (left as sent when an escape is malformed).
  std::string path() const;
  bool hasQuery() const;
  // Every field of that name joined by ", "; absent when there is none.
  std::optional<std::string> header(std::string_view name) const;
  std::optional<BasicCredentials> basicAuth() const;
  const PeerCertificate& peer() const { return peer_; }

  // Plain-text answer; the connection closes afterwards.
  void respond(int status, std::string_view body, const Headers& headers = {});
  // Completes the handshake offering exactly `subprotocol`. When the request is no valid upgrade
  // the layer answers it itself and returns the error.
  base::Expected<std::unique_ptr<WebSocket>, Error> upgrade(const base::Context& context, std::string_view subprotocol);

 private:
  Backend& backend_;
  PeerCertificate peer_;
};

using UpgradeHandler = std::function<void(UpgradeRequest&)>;

class WebSocketServer {
 public:
  // Binds a listener (IPv4 only); the error says why it could not.
  static base::Expected<std::unique_ptr<WebSocketServer>, Error> listen(WebSocketServerOptions options,
                                                                        UpgradeHandler handler);
  // Closes the listener and waits for every connection thread: end their handlers first.
  ~WebSocketServer();
  WebSocketServer(const WebSocketServer&) = delete;
  WebSocketServer& operator=(const WebSocketServer&) = delete;

  std::string localAddress() const;  // "127.0.0.1:9443"
  std::uint16_t port() const;

  // Accepts on the calling thread until close(); an error when the listener failed instead.
  Error serve();
  // Stops accepting and aborts requests not yet handed to the handler. Safe from any thread.
  void close();

  struct Impl;

 private:
  explicit WebSocketServer(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace ohmbrook::net
