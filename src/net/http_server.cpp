/*
 * Covers the life of the HTTP server: bind() opens the listener, serve() starts the threads that
 * run the io_context, and stop() ends both. Work on the acceptor is posted to `listening` once
 * serving begins, and the threads reach everything through the shared State.
 */
#include "net/http_server.h"

#include <algorithm>

#include "base/ascii.h"
#include "net/detail/http_state.h"
#include "net/detail/listen_socket.h"

namespace ohmbrook::net {

std::string_view HttpRequest::header(std::string_view name) const {
  // The view points into `headers`, so it is valid only while the request is unchanged. An absent
  // header and one with an empty value look the same here; headerCount() tells them apart.
  for (const auto& [key, value] : headers)
    if (base::asciiEqualFold(key, name)) return value;
  return {};
}

std::size_t HttpRequest::headerCount(std::string_view name) const {
  return static_cast<std::size_t>(std::count_if(headers.begin(), headers.end(), [name](const auto& field) {
    return base::asciiEqualFold(field.first, name);
  }));
}

base::Expected<std::unique_ptr<HttpServer>> HttpServer::bind(HttpServerOptions options) {
  auto state = std::make_shared<State>(std::move(options));
  const HttpServerOptions& o = state->options;
  ErrorCode error;
  // Only numeric addresses pass: no name is looked up, so "localhost" is refused.
  auto address = asio::ip::make_address(o.address, error);
  std::string where = o.address;
  if (error) return base::unexpected(where.insert(0, "invalid listen address "));
  where += ':';
  where += std::to_string(o.port);
  auto listening = listenOn(state->acceptor, tcp::endpoint(address, o.port));
  if (!listening) {
    where.insert(0, "cannot listen on ");
    where += ": ";
    where += listening.error().message();
    return base::unexpected(where);
  }
  return std::unique_ptr<HttpServer>(new HttpServer(std::move(state)));
}

HttpServer::HttpServer(std::shared_ptr<State> state) : state_(std::move(state)) {}

HttpServer::~HttpServer() { stop(); }

std::uint16_t HttpServer::port() const {
  ErrorCode error;
  // Asks the socket, not the options, so a requested port 0 reads back as the port the system
  // picked.
  return state_->acceptor.local_endpoint(error).port();
}

void HttpServer::serve(HttpRoutes routes) {
  if (serving_ || state_->stopped) return;
  serving_ = true;
  state_->routes = std::move(routes);
  // Queued before the threads start, since run() returns at once when it has no work.
  asio::post(state_->listening, [state = state_.get()] { acceptConnections(*state); });
  for (int i = 0; i < std::max(1, state_->options.threads); ++i)
    state_->threads.emplace_back([state = state_.get()] { state->io.run(); });
}

void HttpServer::stop() {
  // A later call, such as the destructor's after an explicit stop(), ends here.
  if (state_->stopped.exchange(true)) return;
  asio::post(state_->listening, [state = state_.get()] {
    ErrorCode ignored;
    state->acceptor.close(ignored);
    state->retry.cancel();
    state->io.stop();
  });
  // A thread cannot join itself, so stop() must not be called from one of these threads.
  for (auto& thread : state_->threads) thread.join();
  state_->threads.clear();
  // Sessions still waiting for their handler go now; their answers would be dropped anyway.
  std::unordered_map<const void*, std::shared_ptr<void>> parked;
  {
    std::lock_guard lock(state_->mu);
    // Swapped out so that the sessions are destroyed after the lock is released.
    parked.swap(state_->waiting);
  }
}

}  // namespace ohmbrook::net
