#include "live/upgrade_form.h"

#include "net/ocpp_protocols.h"

namespace ohmbrook::live {
namespace {

std::string_view trimmed(std::string_view token) {
  auto first = token.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return token.substr(first, token.find_last_not_of(" \t") - first + 1);
}

}  // namespace

std::string withoutTrailingSlash(std::string path) {
  if (!path.empty() && path.back() == '/') path.pop_back();
  return path;
}

bool pathNamesStation(std::string_view path, std::string_view id) {
  for (std::string_view prefix : {"/", "/ocpp/", "/OCPP/"})
    if (path.size() == prefix.size() + id.size() && path.starts_with(prefix) && path.ends_with(id)) return true;
  return false;
}

bool wellFormedUpgrade(const net::UpgradeRequest& request, std::string_view id) {
  auto origin = request.header("Origin");
  return request.method() == "GET" && (!origin || origin->empty()) && !request.hasQuery() &&
         pathNamesStation(withoutTrailingSlash(request.path()), id);
}

std::optional<std::string> chooseProtocol(const std::optional<std::string>& offer) {
  if (!offer) return std::nullopt;
  std::string_view rest = *offer;
  while (!rest.empty()) {
    auto comma = rest.find(',');
    std::string_view token = trimmed(rest.substr(0, comma));
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    for (auto protocol : net::supportedProtocols)
      if (token == protocol) return std::string(protocol);
  }
  return std::nullopt;
}

}  // namespace ohmbrook::live
