/*
 * Runs the server side of one lab session. listenConfigured opens the listener and starts its
 * thread; handle then checks each upgrade request, and the one admitted is served by the
 * scenario's rules until they finish. The recording or the error is posted to done_, while a
 * denied request posts nothing.
 */
#include "lab/one_shot_server.h"

#include "base/encoding.h"
#include "lab/endpoint.h"
#include "lab/limits.h"
#include "lab/request_loop.h"
#include "lab/server_rules.h"
#include "lab/transaction_events.h"

namespace ohmbrook::lab {

Server::Server(const base::Context& run, Scenario scenario, const Settings& settings)
    : serving_(run.withCancel()), scenario_(std::move(scenario)), settings_(settings), token_(randomBase32Id()) {}

Server::~Server() { close(); }

void Server::close() {
  // Cancelling first ends the session's pending socket work. The listener is destroyed only after
  // the join, because the thread runs on a raw pointer to it.
  serving_.cancel();
  if (!http_) return;
  http_->close();
  if (thread_.joinable()) thread_.join();
  http_.reset();
}

bool Server::admitted(const net::UpgradeRequest& request) {
  if (request.path() != labPath) return false;
  // Browsers send an Origin with every WebSocket handshake, so web pages are turned away here.
  if (!request.header("Origin").value_or("").empty()) return false;
  if (!base::constantTimeEqual(request.header("Authorization").value_or(""), "Bearer " + token_)) return false;
  if (request.header("Sec-WebSocket-Protocol").value_or("") != scenario_.subprotocol) return false;
  // Tested last, so a denied request does not use up the single place. The flag is atomic: if two
  // requests pass the other checks together, only one finds it clear.
  return !accepted_.test_and_set();
}

void Server::handle(net::UpgradeRequest& request) {
  if (!admitted(request)) {
    request.respond(403, "denied");
    return;
  }
  auto [socket, error] = request.upgrade(serving_, scenario_.subprotocol);
  if (!socket) {
    done_.post(failNetwork(error));
    return;
  }
  socket->setReadLimit(messageLimit);
  serve(*socket);
  socket->closeNow();
}

void Server::serve(net::WebSocket& socket) {
  Endpoint server(serving_, socket, settings_);
  std::unique_ptr<ServerRules> rules = rulesFor(scenario_, settings_);
  base::Expected<void, Error> served = serveRequests(server, *rules);
  if (served)
    done_.post(server.recording());
  else
    done_.post(passOn(served));
}

base::Expected<std::unique_ptr<Server>, Error> listenConfigured(const base::Context& run, const Scenario& scenario,
                                                                const Settings& settings) {
  auto server = std::make_unique<Server>(run, scenario, settings);
  net::WebSocketServerOptions options;
  options.address = "127.0.0.1";
  options.port = 0;
  options.headerTimeout = headerTimeout;
  options.maxHeaderBytes = maxHeaderBytes;
  // The callback holds the Server's raw address, which stays valid when the unique_ptr is moved to
  // the caller.
  auto [http, error] = net::WebSocketServer::listen(std::move(options),
                                                    [raw = server.get()](net::UpgradeRequest& request) { raw->handle(request); });
  if (!http) return failNetwork(error);
  // The port is known only once the listener is open, so the URL is built here, before the serving
  // thread starts.
  server->url_ = "ws://" + http->localAddress() + labPath;
  server->http_ = std::move(http);
  server->thread_ = std::thread([raw = server->http_.get()] { raw->serve(); });
  return server;
}

}  // namespace ohmbrook::lab
