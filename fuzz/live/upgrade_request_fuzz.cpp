// A station's upgrade request as the hub reads it before any credential is compared: the
// target's path (percent-decoded), the query, the headers, the Basic credentials, the form
// checks and the subprotocol choice. The input is a request head: "METHOD TARGET", then one
// "Name: value" per line.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/encoding.h"
#include "live/upgrade_form.h"
#include "net/detail/upgrade_backend.h"
#include "net/ocpp_protocols.h"
#include "net/percent_decode.h"

namespace {

using namespace ohmbrook;

class FuzzedHead final : public net::UpgradeRequest::Backend {
 public:
  explicit FuzzedHead(std::string_view text) {
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    std::size_t space = line.find(' ');
    method = std::string(line.substr(0, space));
    if (space != std::string_view::npos) target = std::string(line.substr(space + 1));
    while (end != std::string_view::npos) {
      text.remove_prefix(end + 1);
      end = text.find('\n');
      line = text.substr(0, end);
      std::size_t colon = line.find(':');
      if (colon == std::string_view::npos) continue;
      std::string_view value = line.substr(colon + 1);
      if (!value.empty() && value.front() == ' ') value.remove_prefix(1);
      headers.emplace_back(std::string(line.substr(0, colon)), std::string(value));
    }
  }
  void respond(int, std::string_view, const net::Headers&) override {}
  base::Expected<std::unique_ptr<net::WebSocket>, net::Error> upgrade(const base::Context&, std::string_view) override {
    return base::unexpected(net::Error{net::ErrorKind::handshake, "not here"});
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  FuzzedHead head(text);
  net::UpgradeRequest request(head, net::PeerCertificate{});

  std::string path = request.path();
  if (path.find('?') != std::string::npos && request.target().find('?') == std::string::npos &&
      request.target().find('%') == std::string::npos)
    std::abort();  // a "?" in the path can only come from an escape
  if (auto decoded = net::percentDecode(request.target()); decoded && decoded->size() > request.target().size())
    std::abort();

  std::optional<std::string> authorization = request.header("Authorization");
  std::string id;
  if (auto basic = request.basicAuth()) {
    if (!authorization || basic->user.find(':') != std::string::npos) std::abort();
    auto decoded = base::base64Decode(std::string_view(*authorization).substr(6));
    if (!decoded || *decoded != basic->user + ":" + basic->password) std::abort();
    id = basic->user;
  }
  bool formed = live::wellFormedUpgrade(request, id);
  if (formed && (request.method() != "GET" || request.hasQuery())) std::abort();

  if (auto protocol = live::chooseProtocol(request.header("Sec-WebSocket-Protocol"))) {
    bool known = false;
    for (auto supported : net::supportedProtocols) known = known || *protocol == supported;
    if (!known) std::abort();
  }
  return 0;
}
