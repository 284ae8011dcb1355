// The central-system loop of one admitted station.
#include <chrono>

#include "base/rfc3339.h"
#include "live/hub.h"
#include "live/hub_session.h"
#include "net/ocpp_protocols.h"
#include "live/replies.h"
#include "live/station_rules.h"

namespace ohmbrook::live {
namespace {

// Fractions are cut off, not rounded: 12:00:01.9 is sent as 12:00:01.
std::string currentTime() {
  return base::formatRfc3339(std::chrono::floor<std::chrono::seconds>(base::nowUtc()));
}

// centralReply reads the action and payload without checking them, so a frame must pass here
// first. Type 6 counts as a request on 2.1 alone.
bool isRequest(const Frame& frame, const std::string& protocol) {
  return frame.size() == 4 && (isMessageType(frame, 2) || (net::isOcpp21(protocol) && isMessageType(frame, 6))) &&
         frame[2].is_string() && validActionName(frame[2].get_ref<const std::string&>());
}

}  // namespace

std::string Hub::serve(const Session& session, const CapturePtr& capture, net::WebSocket& socket) {
  const std::string protocol = capture->run.protocol;  // fixed when the run was made
  for (;;) {
    FrameRead read = readFrame(session.context, socket, timings_.stationRead);
    if (!read.frame) return read.reason;
    const Frame& frame = *read.frame;
    // Tested before isRequest, which would refuse these five-element frames and so end the run.
    if (resultError(frame, protocol)) {
      if (!record(session, capture, "station", frame, "CALLRESULTERROR")) return "Recording full";
      continue;
    }
    if (!isRequest(frame, protocol)) return "Invalid frame";
    const std::string action = frame[2].get<std::string>();
    // Recorded before the answer is made, so a request stands ahead of its reply, and one that
    // ends the connection is still in the recording.
    if (!record(session, capture, "station", frame, action)) return "Recording full";
    if (isMessageType(frame, 6)) continue;  // a SEND wants no answer
    CentralAnswer answer = centralReply(protocol, frame, currentTime());
    if (!answer.reply) return answer.endReason;
    // The reply is recorded under the request's action, since a result frame does not carry one.
    if (!write(session, capture, socket, *answer.reply, action)) return "Disconnected";
  }
}

}  // namespace ohmbrook::live
