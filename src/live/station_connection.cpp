/*
 * Takes one station from its upgrade request to the end of its connection. run turns the request
 * into a login, lets the hub admit or refuse it, completes the upgrade and then hands the socket
 * to serve. serve reads a frame, records it, answers it and records the answer until something
 * fails, and returns the reason as text. run stores that reason as the run's state and closes the
 * socket. The run and its recorder exist only after the hub has admitted the station, so serve
 * must not be called before that.
 */
#include "live/station_connection.h"

#include <chrono>

#include "base/rfc3339.h"
#include "live/hub_session.h"
#include "live/replies.h"
#include "live/station_rules.h"
#include "live/upgrade_form.h"
#include "net/ocpp_protocols.h"
#include "net/websocket_server.h"

namespace ohmbrook::live {
namespace {

std::string currentTime() {
  return base::formatRfc3339(std::chrono::floor<std::chrono::seconds>(base::nowUtc()));
}

// This guards centralReply and the action lookup in serve, which read the elements without testing
// them. The size comes first so that no index is out of range.
bool isRequest(const Frame& frame, const std::string& protocol) {
  return frame.size() == 4 && (isMessageType(frame, 2) || (net::isOcpp21(protocol) && isMessageType(frame, 6))) &&
         frame[2].is_string() && validActionName(frame[2].get_ref<const std::string&>());
}

}  // namespace

StationConnection::StationConnection(Hub& hub, const Hub::Session& session, const HubTimings& timings)
    : hub_(hub), session_(session), timings_(timings) {}

// Nothing is refused here. Missing or unfit credentials leave the id empty, and the decision falls
// to the hub's join.
StationLogin StationConnection::login(net::UpgradeRequest& request) const {
  StationLogin login;
  std::string secret;
  if (!session_.mutual) {
    if (auto basic = request.basicAuth()) {
      login.id = std::move(basic->user);
      secret = std::move(basic->password);
    }
  } else {
    // Only a verified leaf that is no CA names a station, and never together with other credentials.
    const net::PeerCertificate& peer = request.peer();
    if (peer.present && peer.verified && !peer.isCA && !request.header("Authorization")) {
      std::string path = withoutTrailingSlash(request.path());
      // The last path segment is the id: "/ocpp/CP7/" loses its slash and gives "CP7". With no
      // slash at all, rfind yields npos, adding 1 wraps to 0 and the whole path is taken.
      login.id = path.substr(path.rfind('/') + 1);
      // The certificate's common name takes the place of the password, so both kinds of login
      // reach the hub as one digest.
      secret = peer.commonName;
    }
  }
  login.digest = base::sha256(secret);
  // Wiped only after the digest is made; the login carries no plain secret.
  base::wipe(secret);
  login.wellFormed = wellFormedUpgrade(request, login.id);
  return login;
}

void StationConnection::run(net::UpgradeRequest& request) {
  auto joined = hub_.join(session_, login(request), chooseProtocol(request.header("Sec-WebSocket-Protocol")));
  if (!joined) {
    const Refusal& refusal = joined.error();
    // A 400 is answered without a login challenge. Other refusals share one text whatever their
    // cause, and the challenge is added just for sessions that use passwords.
    if (refusal.status == 400) {
      request.respond(400, "OCPP required\n");
      return;
    }
    net::Headers headers;
    if (!session_.mutual) headers.emplace_back("WWW-Authenticate", "Basic realm=\"Ohmbrook\"");
    request.respond(refusal.status, "Unavailable\n", headers);
    return;
  }
  run_ = std::move(*joined);
  const std::string protocol = run_->run.protocol;
  // serve dereferences this recorder, so it has to be filled before the loop starts.
  recorder_.emplace(hub_, session_, session_.context, run_, protocol, false);

  // The session can end between the join and this point; the request still needs an answer, but
  // the state must not be overwritten.
  if (session_.context.done()) {  // the stop has marked the new run "Stopped" already
    request.respond(403, "Unavailable\n");
    return;
  }
  auto socket = request.upgrade(session_.context, protocol);
  if (!socket) {
    // The run was already admitted, so a failed upgrade has to be stored as its end, or it would
    // go on holding the station ID.
    hub_.setState(session_, *run_, "Handshake failed");
    return;
  }
  hub_.setState(session_, *run_, "Connected");
  std::string end = serve(**socket);
  hub_.setState(session_, *run_, end);
  (*socket)->closeNow();
}

std::string StationConnection::serve(net::WebSocket& socket) {
  RunRecorder& recorder = *recorder_;
  const std::string& protocol = recorder.protocol();
  for (;;) {
    auto read = readFrame(session_.context, socket, timings_.stationRead);
    if (!read) return read.error();
    const Frame& frame = *read;
    // Must come before the request check, which accepts four elements only and would end the run
    // on such a frame.
    if (resultError(frame, protocol)) {
      if (!recorder.received(frame, "CALLRESULTERROR")) return "Recording full";
      continue;
    }
    if (!isRequest(frame, protocol)) return "Invalid frame";
    // Refers into the frame of this pass, which lives until the reply has been sent and recorded.
    const std::string& action = frame[2].get_ref<const std::string&>();
    if (!recorder.received(frame, action)) return "Recording full";
    if (isMessageType(frame, 6)) continue;  // a SEND wants no answer
    // An error here carries the end reason and nothing is sent; an action that is merely
    // unsupported still yields a reply.
    auto reply = centralReply(protocol, frame, currentTime(), timings_.bootInterval);
    if (!reply) return reply.error();
    if (!recorder.send(socket, *reply, action, timings_.write)) return "Disconnected";
  }
}

}  // namespace ohmbrook::live
