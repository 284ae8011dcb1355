// Whatever the URL parser accepts can go into a request line and a Host header unchanged: only
// visible ASCII, a host, and parts that parse back to the same URL when written out again.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "net/url.h"

namespace {

bool visibleAscii(std::string_view text) {
  for (char c : text)
    if (c <= ' ' || c >= '\x7F') return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  auto url = ohmbrook::net::parseWebSocketUrl(text);
  if (!url) return 0;
  if (url->host.empty() || url->port == 0 || url->path.empty() || url->path.front() != '/') std::abort();
  if (url->scheme != "ws" && url->scheme != "wss") std::abort();
  std::string host = ohmbrook::net::hostHeader(*url);
  if (!visibleAscii(host) || !visibleAscii(url->path) || !visibleAscii(url->query)) std::abort();

  std::string again = url->scheme + "://" + host + url->path + (url->hasQuery ? "?" + url->query : "");
  auto reparsed = ohmbrook::net::parseWebSocketUrl(again);
  if (!reparsed || reparsed->host != url->host || reparsed->port != url->port || reparsed->path != url->path ||
      reparsed->query != url->query || reparsed->hasQuery != url->hasQuery)
    std::abort();
  return 0;
}
