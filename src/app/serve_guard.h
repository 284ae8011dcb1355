// Who may talk to the serve shell: its own host names, its own origin, its launch token.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "net/http_server.h"

namespace ohmbrook::app {

class ServeGuard {
 public:
  ServeGuard(std::uint16_t port, std::string token);

  // Exactly one Host, naming this server; at most one Origin, this server's. Two of either could
  // show one value to this check and another to whoever reads the request next.
  bool sameSite(const net::HttpRequest& request) const;
  bool tokenMatches(const net::HttpRequest& request) const;

  std::string address() const;  // what the user opens, token included

 private:
  std::string token_;
  std::array<std::string, 2> hosts_;    // "127.0.0.1:PORT", "localhost:PORT"
  std::array<std::string, 2> origins_;  // the same with "http://"
};

}  // namespace ohmbrook::app
