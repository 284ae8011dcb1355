/*
 * Judges a request by its headers: whether it names this server and carries the launch token. The
 * allowed Host and Origin strings are built once from the port, and the checks compare whole
 * strings, so another port or spelling is refused.
 */
#include "app/serve_guard.h"

#include <algorithm>
#include <string_view>

#include "base/encoding.h"

namespace ohmbrook::app {
namespace {

// Appending instead of chained operator+: GCC 12 at -O3 warns falsely inside such chains.
std::string joined(std::initializer_list<std::string_view> parts) {
  std::string text;
  for (std::string_view part : parts) text += part;
  return text;
}

template <std::size_t N>
bool oneOf(std::string_view value, const std::array<std::string, N>& allowed) {
  return std::find(allowed.begin(), allowed.end(), value) != allowed.end();
}

}  // namespace

ServeGuard::ServeGuard(std::uint16_t port, std::string token) : token_(std::move(token)) {
  const std::string number = std::to_string(port);
  hosts_ = {joined({"127.0.0.1:", number}), joined({"localhost:", number})};
  origins_ = {joined({"http://", hosts_[0]}), joined({"http://", hosts_[1]})};
}

bool ServeGuard::sameSite(const net::HttpRequest& request) const {
  if (request.headerCount("Host") != 1 || !oneOf(request.header("Host"), hosts_)) return false;
  std::size_t origins = request.headerCount("Origin");
  // No Origin at all passes, since browsers leave it out of ordinary page loads.
  return origins == 0 || (origins == 1 && oneOf(request.header("Origin"), origins_));
}

bool ServeGuard::tokenMatches(const net::HttpRequest& request) const {
  // Comparing in constant time keeps the reply time from telling how much of a guess was right.
  return request.headerCount("X-Ohmbrook-Token") == 1 &&
         base::constantTimeEqual(request.header("X-Ohmbrook-Token"), token_);
}

// The token follows the '#', and browsers do not send that part of an address in requests.
std::string ServeGuard::address() const { return joined({"http://", hosts_[0], "/?desktop=1#", token_}); }

}  // namespace ohmbrook::app
