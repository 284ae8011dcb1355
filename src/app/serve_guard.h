// Who may talk to the serve shell: its own host names, its own origin, its launch token.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "net/http_server.h"

namespace ohmbrook::app {

class ServeGuard {
 public:
  ServeGuard(std::uint16_t port, std::string token);

  // Host must name this server; an Origin, when sent, must be this server's.
  bool sameSite(const net::HttpRequest& request) const;
  bool tokenMatches(const net::HttpRequest& request) const;

  std::string address() const;  // what the user opens, token included

 private:
  std::uint16_t port_;
  std::string token_;
};

}  // namespace ohmbrook::app
