#include "live/station_connection.h"

#include <chrono>

#include "base/rfc3339.h"
#include "live/hub_session.h"
#include "live/observe.h"
#include "live/recording_line.h"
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

bool isRequest(const Frame& frame, const std::string& protocol) {
  return frame.size() == 4 && (isMessageType(frame, 2) || (net::isOcpp21(protocol) && isMessageType(frame, 6))) &&
         frame[2].is_string() && validActionName(frame[2].get_ref<const std::string&>());
}

}  // namespace

StationConnection::StationConnection(Hub& hub, const Hub::Session& session, const HubTimings& timings)
    : hub_(hub), session_(session), timings_(timings) {}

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
      login.id = path.substr(path.rfind('/') + 1);
      secret = peer.commonName;
    }
  }
  login.digest = base::sha256(secret);
  base::wipe(secret);
  login.wellFormed = wellFormedUpgrade(request, login.id);
  return login;
}

void StationConnection::run(net::UpgradeRequest& request) {
  auto joined = hub_.join(session_, login(request), chooseProtocol(request.header("Sec-WebSocket-Protocol")));
  if (!joined) {
    const Refusal& refusal = joined.error();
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
  protocol_ = run_->run.protocol;

  if (session_.context.done()) {  // the stop has marked the new run "Stopped" already
    request.respond(403, "Unavailable\n");
    return;
  }
  auto socket = request.upgrade(session_.context, protocol_);
  if (!socket) {
    hub_.setState(session_, *run_, "Handshake failed");
    return;
  }
  hub_.setState(session_, *run_, "Connected");
  std::string end = serve(**socket);
  hub_.setState(session_, *run_, end);
  (*socket)->closeNow();
}

std::string StationConnection::serve(net::WebSocket& socket) {
  for (;;) {
    auto read = readFrame(session_.context, socket, timings_.stationRead);
    if (!read) return read.error();
    const Frame& frame = *read;
    if (resultError(frame, protocol_)) {
      if (!recordStation(frame, "CALLRESULTERROR")) return "Recording full";
      continue;
    }
    if (!isRequest(frame, protocol_)) return "Invalid frame";
    const std::string& action = frame[2].get_ref<const std::string&>();
    if (!recordStation(frame, action)) return "Recording full";
    if (isMessageType(frame, 6)) continue;  // a SEND wants no answer
    auto reply = centralReply(protocol_, frame, currentTime());
    if (!reply) return reply.error();
    if (!send(socket, *reply, action)) return "Disconnected";
  }
}

bool StationConnection::send(net::WebSocket& socket, const Frame& frame, std::string_view kind) {
  std::string text = encodeFrame(frame);
  if (socket.write(session_.context, net::Clock::now() + timings_.write, text)) return false;
  return record("server", frame, text, kind);
}

bool StationConnection::recordStation(const Frame& frame, std::string_view kind) {
  std::string text;
  try {
    text = base::writeJson(frame);  // read frames are canonical already
  } catch (const base::JsonError&) {
    return false;
  }
  return record("station", frame, text, kind);
}

bool StationConnection::record(std::string_view from, const Frame& frame, std::string_view frameText,
                               std::string_view kind) {
  base::Nanos time = base::nowUtc();
  std::string line = recordingLine(frameText, from, protocol_, time);
  if (line.size() > maxLineBytes) return false;
  // Everything that needs no shared state is made before the lock is taken.
  std::string last = clockText(time);
  std::string recent;
  recent.reserve(last.size() + from.size() + kind.size() + 6);
  recent.append(last).append(" \u00B7 ").append(from).append(" \u00B7 ").append(kind);
  bool resultErrorFrame = kind == "CALLRESULTERROR" && isMessageType(frame, 5);

  return hub_.changeRun(session_, [&] {
    RunRecord& record = *run_;
    if (record.recording.size() + line.size() + 1 > maxRecordingBytes ||
        static_cast<std::size_t>(record.run.count) >= maxLines)
      return false;
    record.recording += line;
    record.recording += '\n';
    ++record.run.count;
    if (resultErrorFrame) ++record.counts.resultErrors;
    if (from == "station") observe(record, frame, kind, time);
    record.run.last = std::move(last);
    record.run.recent.push_back(std::move(recent));
    if (record.run.recent.size() > maxRecent) record.run.recent.erase(record.run.recent.begin());
    return true;
  });
}

}  // namespace ohmbrook::live
