// What the listener and the sessions of one HttpServer share.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "net/detail/asio.h"
#include "net/detail/repeated_error_log.h"
#include "net/http_server.h"

namespace ohmbrook::net {

struct HttpServer::State : std::enable_shared_from_this<HttpServer::State> {
  explicit State(HttpServerOptions serverOptions) : options(std::move(serverOptions)) {}

  HttpServerOptions options;
  HttpRoutes routes;  // set once before the first accept
  RepeatedErrorLog log;
  std::atomic<std::size_t> open{0};  // sessions alive, counted by the sessions themselves
  std::atomic<bool> stopped{false};
  // Declared before everything that holds sockets or handlers, so that it is destroyed last.
  asio::io_context io;
  asio::strand<asio::io_context::executor_type> listening = asio::make_strand(io);
  tcp::acceptor acceptor{listening};
  asio::steady_timer retry{listening};  // the pause after a failed accept
  std::mutex mu;  // guards waiting
  // Sessions whose handler has not answered yet; no network operation holds them meanwhile.
  std::unordered_map<const void*, std::shared_ptr<void>> waiting;
  std::vector<std::thread> threads;
};

// Accepts connections until the server stops, each served by its own session.
void acceptConnections(HttpServer::State& state);

// Serves one accepted connection: head, gate, body, handler, answer, and again while the peer
// keeps the connection alive.
void startHttpSession(HttpServer::State& state, tcp::socket socket);

}  // namespace ohmbrook::net
