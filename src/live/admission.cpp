// Admission of one upgrade request, then the connection's whole life on its own thread.
#include <chrono>

#include "live/hub.h"
#include "live/hub_session.h"
#include "net/ocpp_protocols.h"
#include "net/websocket_server.h"

namespace ohmbrook::live {
namespace {

// Counted over all requests to the hub, not per station. The count rises before the comparison, so
// request 120 of a window passes and 121 is refused.
constexpr std::int64_t maxRequestsPerWindow = 120;

// Drops one slash at most: "/ocpp/CP1/" becomes "/ocpp/CP1", while "/ocpp/CP1//" keeps a slash and
// then fails pathNames().
std::string withoutTrailingSlash(std::string path) {
  if (!path.empty() && path.back() == '/') path.pop_back();
  return path;
}

bool pathNames(const std::string& path, const std::string& id) {
  return path == "/" + id || path == "/ocpp/" + id || path == "/OCPP/" + id;
}

// The first offered token, in the station's order, that the hub speaks.
std::optional<std::string> chooseProtocol(const std::optional<std::string>& offer) {
  if (!offer) return std::nullopt;
  std::string_view rest = *offer;
  while (!rest.empty()) {
    // For the last token `comma` is npos: substr then takes all that is left, and `rest` becomes
    // empty, which ends the loop.
    auto comma = rest.find(',');
    std::string_view token = rest.substr(0, comma);
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    auto first = token.find_first_not_of(" \t");
    token = first == std::string_view::npos ? std::string_view() : token.substr(first, token.find_last_not_of(" \t") - first + 1);
    for (auto protocol : net::supportedProtocols)
      if (token == protocol) return std::string(protocol);
  }
  return std::nullopt;
}

// Windows are cut from the epoch and do not slide: with 60000 ms, time 59999 falls in window 0 and
// 60000 in window 1.
std::int64_t windowNumber(std::chrono::milliseconds window) {
  auto now = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch());
  return now.count() / window.count();
}

}  // namespace

void Hub::admit(Session& session, net::UpgradeRequest& request) {
  std::string id;
  std::string secret;
  if (!session.mutual) {
    if (auto basic = request.basicAuth()) {
      id = std::move(basic->user);
      secret = std::move(basic->password);
    }
  } else {
    const net::PeerCertificate& peer = request.peer();
    // A peer that fails one of these conditions leaves both strings empty but is still counted and
    // looked up below.
    if (peer.present && peer.verified && !peer.isCA && !request.header("Authorization")) {
      std::string path = withoutTrailingSlash(request.path());
      id = path.substr(path.rfind('/') + 1);
      secret = peer.commonName;
    }
  }
  base::Digest digest = base::sha256(secret);
  base::wipe(secret);

  // Held from the count until the run is in runs_, so that two requests with one ID cannot both
  // find it free.
  std::unique_lock lock(mu_);
  std::int64_t window = windowNumber(timings_.rateWindow);
  if (window != minute_) {
    minute_ = window;
    tries_ = 0;
  }
  ++tries_;
  auto known = clients_.find(id);
  // Each stage passed replaces the reason; an empty one means admitted.
  std::string reason = "Connection limit";
  if (!session.context.done() && tries_ <= maxRequestsPerWindow && runs_.size() < maxRuns) {
    reason = session.mutual ? "Check ID and certificate CN" : "Check ID and password";
    auto origin = request.header("Origin");
    // The lookup result is tested here because the digest comparison below dereferences `known`.
    bool wellFormed = request.method() == "GET" && (!origin || origin->empty()) && !request.hasQuery() &&
                      known != clients_.end() && pathNames(withoutTrailingSlash(request.path()), id);
    if (wellFormed && base::constantTimeEqual(digest, known->second)) {
      bool connected = std::any_of(runs_.begin(), runs_.end(), [&](const CapturePtr& capture) {
        return capture->run.id == id && activeRun(capture->run);
      });
      reason = connected ? "Already connected" : "";
    }
  }
  if (!reason.empty()) {
    if (!session.context.done()) doctor_ = reason;
    // Unlocked before answering, so a slow peer cannot hold up the hub. The peer gets the same 401
    // for every reason; the precise one goes to doctor_.
    lock.unlock();
    net::Headers headers;
    if (!session.mutual) headers.emplace_back("WWW-Authenticate", "Basic realm=\"Ohmbrook\"");
    request.respond(401, "Unavailable\n", headers);
    return;
  }

  auto protocol = chooseProtocol(request.header("Sec-WebSocket-Protocol"));
  if (!protocol) {
    if (!session.context.done()) doctor_ = "Check OCPP version";
    lock.unlock();
    request.respond(400, "OCPP required\n");
    return;
  }
  auto capture = std::make_shared<Capture>();
  capture->run.id = id;
  capture->run.protocol = *protocol;
  capture->run.state = "Connecting";
  // "Connecting" already counts as active, so the ID is taken before the handshake starts.
  runs_.push_back(capture);
  lock.unlock();

  if (session.context.done()) {
    request.respond(403, "Unavailable\n");
    return;
  }
  auto [socket, error] = request.upgrade(session.context, *protocol);
  if (!socket) {
    setState(session, capture, "Handshake failed");
    return;
  }
  setState(session, capture, "Connected");
  std::string end = serve(session, capture, *socket);
  setState(session, capture, end);
  socket->closeNow();
}

}  // namespace ohmbrook::live
