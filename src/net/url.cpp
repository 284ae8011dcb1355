#include "net/url.h"

#include <arpa/inet.h>

#include <algorithm>
#include <charconv>

#include "base/ascii.h"

namespace ohmbrook::net {
namespace {

std::string lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), base::asciiLower);
  return out;
}

std::uint16_t defaultPort(std::string_view scheme) { return scheme == "wss" ? 443 : 80; }

bool visibleAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c > ' ' && c < '\x7F'; });
}

// The unreserved characters of a registered name; anything else has no business in a host name.
bool hostName(std::string_view host) {
  return !host.empty() && std::all_of(host.begin(), host.end(), [](char c) {
    bool alphanumeric = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    return alphanumeric || c == '-' || c == '.' || c == '_' || c == '~';
  });
}

bool ipv6Address(const std::string& host) {
  in6_addr address{};
  return ::inet_pton(AF_INET6, host.c_str(), &address) == 1;
}

}  // namespace

std::optional<WebSocketUrl> parseWebSocketUrl(std::string_view url) {
  if (!visibleAscii(url)) return std::nullopt;
  WebSocketUrl out;
  auto colon = url.find("://");
  if (colon == std::string_view::npos) return std::nullopt;
  out.scheme = lower(url.substr(0, colon));
  if (out.scheme != "ws" && out.scheme != "wss") return std::nullopt;
  std::string_view rest = url.substr(colon + 3);

  if (auto hash = rest.find('#'); hash != std::string_view::npos) {
    out.hasFragment = true;
    out.fragment = rest.substr(hash + 1);
    rest = rest.substr(0, hash);
  }
  if (auto question = rest.find('?'); question != std::string_view::npos) {
    out.hasQuery = true;
    out.query = rest.substr(question + 1);
    rest = rest.substr(0, question);
  }
  auto slash = rest.find('/');
  std::string_view authority = rest.substr(0, slash);
  out.path = slash == std::string_view::npos ? "/" : std::string(rest.substr(slash));

  std::string_view portText;
  if (!authority.empty() && authority.front() == '[') {
    auto close = authority.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    out.host = authority.substr(1, close - 1);
    if (!ipv6Address(out.host)) return std::nullopt;
    std::string_view after = authority.substr(close + 1);
    if (!after.empty()) {
      if (after.front() != ':') return std::nullopt;
      portText = after.substr(1);
    }
  } else {
    auto portColon = authority.rfind(':');
    out.host = authority.substr(0, portColon);
    if (!hostName(out.host)) return std::nullopt;
    if (portColon != std::string_view::npos) portText = authority.substr(portColon + 1);
  }
  out.port = defaultPort(out.scheme);
  if (!portText.empty()) {
    unsigned value = 0;
    auto [end, ec] = std::from_chars(portText.data(), portText.data() + portText.size(), value);
    if (ec != std::errc() || end != portText.data() + portText.size() || value == 0 || value > 65535)
      return std::nullopt;
    out.port = static_cast<std::uint16_t>(value);
  }
  return out;
}

std::string hostHeader(const WebSocketUrl& url) {
  std::string host = url.host.find(':') != std::string::npos ? "[" + url.host + "]" : url.host;
  if (url.port != defaultPort(url.scheme)) host += ":" + std::to_string(url.port);
  return host;
}

}  // namespace ohmbrook::net
