#include "app/serve_guard.h"

#include "base/encoding.h"

namespace ohmbrook::app {

ServeGuard::ServeGuard(std::uint16_t port, std::string token) : port_(port), token_(std::move(token)) {}

bool ServeGuard::sameSite(const net::HttpRequest& request) const {
  const std::string port = ":" + std::to_string(port_);
  std::string_view host = request.header("Host");
  if (host != "127.0.0.1" + port && host != "localhost" + port) return false;
  if (!request.hasHeader("Origin")) return true;
  std::string_view origin = request.header("Origin");
  return origin == "http://127.0.0.1" + port || origin == "http://localhost" + port;
}

bool ServeGuard::tokenMatches(const net::HttpRequest& request) const {
  return request.hasHeader("X-Ohmbrook-Token") && base::constantTimeEqual(request.header("X-Ohmbrook-Token"), token_);
}

std::string ServeGuard::address() const {
  return "http://127.0.0.1:" + std::to_string(port_) + "/?desktop=1#" + token_;
}

}  // namespace ohmbrook::app
