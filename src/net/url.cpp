#include "net/url.h"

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

}  // namespace

std::optional<WebSocketUrl> parseWebSocketUrl(std::string_view url) {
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

  if (auto at = authority.rfind('@'); at != std::string_view::npos) {
    out.hasUserInfo = true;
    out.userInfo = authority.substr(0, at);
    authority = authority.substr(at + 1);
  }
  std::string_view portText;
  if (!authority.empty() && authority.front() == '[') {
    auto close = authority.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    out.host = authority.substr(1, close - 1);
    std::string_view after = authority.substr(close + 1);
    if (!after.empty()) {
      if (after.front() != ':') return std::nullopt;
      portText = after.substr(1);
    }
  } else {
    auto portColon = authority.rfind(':');
    out.host = authority.substr(0, portColon);
    if (portColon != std::string_view::npos) portText = authority.substr(portColon + 1);
  }
  if (out.host.find_first_of(" \t\r\n/\\") != std::string::npos) return std::nullopt;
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
