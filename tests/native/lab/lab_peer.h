// A hand-driven station against a lab run's one-shot server, over the real loopback connection.
#pragma once

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>

#include "base/context.h"
#include "base/json.h"
#include "lab/capture_line.h"
#include "lab/one_shot_server.h"
#include "net/dial.h"
#include "net/raw_exchange.h"

namespace ohmbrook::lab::testing {

// Computed anew for each operation, so a stuck server ends a test with an error instead of hanging
// it.
inline net::Clock::time_point soon() { return net::Clock::now() + std::chrono::seconds(30); }

class LabPeer {
 public:
  explicit LabPeer(const char* runName, const Settings& settings = builtInSettings())
      : server_(std::move(listenConfigured(run_, *parseScenario(runName), settings)).value()) {}
  // Drops the client's connection first, then closes the server, and cancels the context they both
  // use last.
  ~LabPeer() {
    socket.reset();
    server_->close();
    run_.cancel();
  }

  Server& server() { return *server_; }

  // Returns the result unchecked, so a test can look at a refused handshake; connect throws
  // instead. An empty url means the server's own.
  net::DialResult dial(net::Headers headers, const std::string& subprotocol, const std::string& url = "") {
    net::DialOptions options;
    options.url = url.empty() ? server_->url() : url;
    options.deadline = soon();
    options.headers = std::move(headers);
    options.subprotocol = subprotocol;
    return net::dial(run_, options);
  }
  // Connects as the run's station would.
  void connect(const std::string& subprotocol) {
    auto dialed = dial({{"Authorization", "Bearer " + server_->token()}}, subprotocol);
    if (!dialed.socket) throw std::runtime_error("dial: " + dialed.error.text);
    socket = std::move(dialed.socket);
  }
  void send(const base::Json& frame) { sendText(encodeFrame(frame)); }
  // Sends the text as it stands, which lets tests send frames that encodeFrame would never
  // produce.
  void sendText(const std::string& text) {
    if (auto error = socket->write(run_, soon(), text)) throw std::runtime_error("write: " + error.text);
  }
  base::Json receive() {
    net::Message message;
    if (auto error = socket->read(run_, soon(), message)) throw std::runtime_error("read: " + error.text);
    return base::parseJson(message.payload);
  }
  // Only for calls that get a reply. If the server ends the connection instead, receive throws.
  base::Json call(const base::Json& frame) {
    send(frame);
    return receive();
  }
  // What the server side reported once its loop ended.
  ServerReport report() { return *server_->done().wait(run_); }

  // Null until connect succeeds. Public so that tests can close it or read from it directly.
  std::unique_ptr<net::WebSocket> socket;

 private:
  // Must stay declared before server_, whose initialiser uses it. The 60 s cover the peer's whole
  // life, not one operation.
  base::Context run_ = base::Context::background().withTimeout(std::chrono::seconds(60));
  std::unique_ptr<Server> server_;
};

using ohmbrook::testing::rawExchange;

// stoi stops at the first non-digit, so an ending of ":4321/x" gives 4321. The path must not
// contain a colon.
inline std::uint16_t portOf(const std::string& url) {
  auto colon = url.rfind(':');
  return static_cast<std::uint16_t>(std::stoi(url.substr(colon + 1)));
}

}  // namespace ohmbrook::lab::testing
