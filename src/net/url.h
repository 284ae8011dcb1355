// WebSocket URLs as the dialer and its callers need them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ohmbrook::net {

struct WebSocketUrl {
  std::string scheme;    // lower case: "ws" or "wss"
  std::string host;      // never empty; without brackets for IPv6
  std::uint16_t port = 0;  // the scheme's default when not given
  std::string path;      // "/" when empty
  std::string query;
  bool hasQuery = false;
  std::string fragment;
  bool hasFragment = false;
};

// Parses a ws:// or wss:// URL; nothing for any other scheme, for a byte that is not visible
// ASCII (the parts end up in the request line and the Host header), for user information, and
// for a host that is empty, bracketed without being an IPv6 address or made of other characters
// than letters, digits, "-", ".", "_" and "~".
std::optional<WebSocketUrl> parseWebSocketUrl(std::string_view url);

// The host as the Host header carries it ("[::1]:9443" style for IPv6, port left out when default).
std::string hostHeader(const WebSocketUrl& url);

}  // namespace ohmbrook::net
