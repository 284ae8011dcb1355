/*
 * Lists the IPv4 addresses a hub may listen on by walking getifaddrs and keeping the private ones
 * behind a fixed loopback entry; if the call fails, loopback alone is returned.
 */
#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>

#include <algorithm>
#include <optional>

#include "live/hub.h"

namespace ohmbrook::live {
namespace {

bool privateIPv4(std::uint32_t address) {
  return (address >> 24) == 10 || (address >> 20) == 0xAC1 || (address >> 16) == 0xC0A8;
}

std::optional<std::uint32_t> ipv4Of(const sockaddr* address) {
  if (!address) return std::nullopt;
  if (address->sa_family == AF_INET)
    return ntohl(reinterpret_cast<const sockaddr_in*>(address)->sin_addr.s_addr);
  if (address->sa_family == AF_INET6) {
    const in6_addr& six = reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr;
    if (IN6_IS_ADDR_V4MAPPED(&six)) {
      std::uint32_t value = 0;
      // The last four bytes of a mapped address hold the IPv4 address, most significant first.
      for (int i = 12; i < 16; ++i) value = (value << 8) | six.s6_addr[i];
      return value;
    }
  }
  return std::nullopt;
}

std::string dotted(std::uint32_t address) {
  return std::to_string(address >> 24) + "." + std::to_string((address >> 16) & 0xFF) + "." +
         std::to_string((address >> 8) & 0xFF) + "." + std::to_string(address & 0xFF);
}

}  // namespace

std::vector<std::string> Hub::interfaces() {
  std::vector<std::string> out = {"127.0.0.1"};
  ifaddrs* list = nullptr;
  if (::getifaddrs(&list) != 0) return out;
  for (ifaddrs* entry = list; entry; entry = entry->ifa_next) {
    auto address = ipv4Of(entry->ifa_addr);
    if (address && privateIPv4(*address)) out.push_back(dotted(*address));
  }
  ::freeifaddrs(list);
  std::sort(out.begin() + 1, out.end());
  return out;
}

}  // namespace ohmbrook::live
