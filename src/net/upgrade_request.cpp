#include "base/ascii.h"
#include "base/encoding.h"
#include "net/detail/upgrade_backend.h"
#include "net/percent_decode.h"

namespace ohmbrook::net {

UpgradeRequest::UpgradeRequest(Backend& backend, PeerCertificate peer)
    : backend_(backend), peer_(std::move(peer)) {}

const std::string& UpgradeRequest::method() const { return backend_.method; }
const std::string& UpgradeRequest::target() const { return backend_.target; }

std::string UpgradeRequest::path() const {
  std::string_view raw = backend_.target;
  raw = raw.substr(0, raw.find('?'));
  auto decoded = percentDecode(raw);
  return decoded ? *decoded : std::string(raw);
}

bool UpgradeRequest::hasQuery() const { return backend_.target.find('?') != std::string::npos; }

std::optional<std::string> UpgradeRequest::header(std::string_view name) const {
  std::optional<std::string> joined;
  for (const auto& [key, value] : backend_.headers) {
    if (!base::asciiEqualFold(key, name)) continue;
    joined = joined ? *joined + ", " + value : value;
  }
  return joined;
}

std::optional<BasicCredentials> UpgradeRequest::basicAuth() const {
  auto value = header("Authorization");
  constexpr std::string_view prefix = "Basic ";
  if (!value || value->size() < prefix.size() || !base::asciiEqualFold(value->substr(0, prefix.size()), prefix))
    return std::nullopt;
  auto decoded = base::base64Decode(std::string_view(*value).substr(prefix.size()));
  base::wipe(*value);
  if (!decoded) return std::nullopt;
  auto colon = decoded->find(':');
  if (colon == std::string::npos) {
    base::wipe(*decoded);
    return std::nullopt;
  }
  BasicCredentials credentials{decoded->substr(0, colon), decoded->substr(colon + 1)};
  base::wipe(*decoded);
  return credentials;
}

void UpgradeRequest::respond(int status, std::string_view body, const Headers& headers) {
  base::wipe(peer_.commonName);
  backend_.respond(status, body, headers);
}

base::Expected<std::unique_ptr<WebSocket>, Error> UpgradeRequest::upgrade(const base::Context& context,
                                                                          std::string_view subprotocol) {
  base::wipe(peer_.commonName);
  return backend_.upgrade(context, subprotocol);
}

}  // namespace ohmbrook::net
