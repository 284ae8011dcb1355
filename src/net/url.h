// WebSocket URLs as the dialer and its callers need them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ohmbrook::net {

struct WebSocketUrl {
  std::string scheme;    // lower case: "ws" or "wss"
  std::string userInfo;  // text before "@" in the authority, empty when none
  bool hasUserInfo = false;
  std::string host;      // without brackets for IPv6
  std::uint16_t port = 0;  // the scheme's default when not given
  std::string path;      // "/" when empty
  std::string query;
  bool hasQuery = false;
  std::string fragment;
  bool hasFragment = false;
};

// Parses a ws:// or wss:// URL; nothing for any other scheme or a malformed authority.
std::optional<WebSocketUrl> parseWebSocketUrl(std::string_view url);

// The host as the Host header carries it ("[::1]:9443" style for IPv6, port left out when default).
std::string hostHeader(const WebSocketUrl& url);

}  // namespace ohmbrook::net
