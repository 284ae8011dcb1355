// A small HTTP/1.1 server on a loopback address. Each request is first judged on its head alone
// (a gate), and only a request the gate lets through has its body read and reaches the handler.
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

#include "base/expected.h"

namespace ohmbrook::net {

struct HttpRequest {
  std::string method;  // "GET", "POST", ...
  std::string target;  // path and query as sent
  std::vector<std::pair<std::string, std::string>> headers;
  // Empty at the gate. The handler owns the only copy the server keeps: every buffer the server
  // read it through is zeroed by the time the handler runs.
  std::string body;

  // The first header of that name, compared without regard to case; empty when absent.
  std::string_view header(std::string_view name) const;
  bool hasHeader(std::string_view name) const { return headerCount(name) > 0; }
  std::size_t headerCount(std::string_view name) const;
};

struct HttpResponse {
  int status = 200;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
};

// Answers exactly once, later and from any thread; further calls are ignored, and a responder
// dropped without an answer answers 500.
using HttpResponder = std::function<void(HttpResponse)>;
// Sees the request head (no body yet): a response refuses the request before its body is read
// (the connection then closes), nothing lets it through.
using HttpGate = std::function<std::optional<HttpResponse>(const HttpRequest& head)>;
using HttpHandler = std::function<void(HttpRequest, HttpResponder)>;

struct HttpRoutes {
  HttpGate admit;  // empty: every request goes through
  HttpHandler handle;
};

struct HttpServerOptions {
  std::string address = "127.0.0.1";
  std::uint16_t port = 0;            // 0: the system picks a free one
  std::size_t maxConnections = 64;   // open at once; a further one is closed as soon as it is accepted
  std::size_t maxBody = 1u << 20;    // a larger body (declared or read) gets 413
  std::size_t maxHeader = 16u << 10; // a larger head gets 431
  // Waiting for a request head (also between requests of a kept-alive connection).
  std::chrono::milliseconds headTimeout{std::chrono::seconds(15)};
  std::chrono::milliseconds bodyTimeout{std::chrono::seconds(30)};   // reading one body
  std::chrono::milliseconds writeTimeout{std::chrono::seconds(30)};  // writing one answer
  int threads = 2;
};

class HttpServer {
 public:
  // Binds the listening socket; nothing is accepted before serve().
  static base::Expected<std::unique_ptr<HttpServer>> bind(HttpServerOptions options);
  ~HttpServer();  // stops and joins
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  std::uint16_t port() const;
  // Starts accepting on the option's threads and returns at once; call it once.
  void serve(HttpRoutes routes);
  // Stops accepting and drops every connection; answers that come later are dropped. Joins.
  void stop();

  struct State;

 private:
  explicit HttpServer(std::shared_ptr<State> state);
  std::shared_ptr<State> state_;
  bool serving_ = false;
};

}  // namespace ohmbrook::net
