#include "lab/request_loop.h"

#include <chrono>

#include "lab/limits.h"
#include "lab/payload.h"

namespace ohmbrook::lab {
namespace {

using base::Json;

bool normalClose(const Error& error) {
  return error.network.kind == net::ErrorKind::closed && error.network.closeCode == 1000;
}

bool isCall(const Json& frame) {
  return frame.size() == 4 && frame[0].is_number() && frame[0].get<double>() == 2 && isShortText(&frame[1]) &&
         frame[2].is_string() && frame[3].is_object();
}

}  // namespace

base::Expected<void, Error> serveRequests(Endpoint& server, ServerRules& rules) {
  for (int handled = 0;; ++handled) {
    if (handled == maxRequests) return failProtocol();
    base::Expected<Json, Error> read = server.read(Role::station);
    if (!read) {
      if (normalClose(read.error())) return {};
      return passOn(read);
    }
    const Json& frame = *read;
    if (!isCall(frame)) return failProtocol();
    const Json& id = frame[1];
    const std::string& action = frame[2].get_ref<const std::string&>();
    Answer answer = !rules.booted() && action != "BootNotification" ? refuse("ProtocolError")
                                                                      : rules.handle(action, frame[3]);
    if (answer.late && server.context().sleepFor(std::chrono::milliseconds(server.settings().delayMS)))
      return base::unexpected(Error{server.context().error(), {}});
    Json reply = answer.errorCode.empty()
                     ? Json::array({3, id, std::move(answer.payload)})
                     : Json::array({4, id, answer.errorCode, "Lab request rejected", Json::object()});
    if (auto sent = server.send(Role::server, reply); !sent) return sent;
  }
}

}  // namespace ohmbrook::lab
