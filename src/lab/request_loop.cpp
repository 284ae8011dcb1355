#include "lab/request_loop.h"

#include <chrono>

#include "lab/error.h"
#include "lab/payload.h"

namespace ohmbrook::lab {
namespace {

using base::Json;

bool normalClose(const Failure& failure) {
  const net::Error& network = failure.error().network;
  return network.kind == net::ErrorKind::closed && network.closeCode == 1000;
}

bool isCall(const Json& frame) {
  return frame.size() == 4 && frame[0].is_number() && frame[0].get<double>() == 2 && isShortText(&frame[1]) &&
         frame[2].is_string() && frame[3].is_object();
}

}  // namespace

void serveRequests(Endpoint& server, ServerRules& rules) {
  for (int handled = 0;; ++handled) {
    if (handled == maxRequests) failProtocol();
    Json frame;
    try {
      frame = server.read(Role::station);
    } catch (const Failure& failure) {
      if (normalClose(failure)) return;
      throw;
    }
    if (!isCall(frame)) failProtocol();
    const Json& id = frame[1];
    const std::string& action = frame[2].get_ref<const std::string&>();
    Answer answer = !rules.booted() && action != "BootNotification" ? refuse("ProtocolError")
                                                                      : rules.handle(action, frame[3]);
    if (answer.late && server.context().sleepFor(std::chrono::milliseconds(server.settings().delayMS)))
      throw Failure(Error{server.context().error(), {}});
    if (answer.errorCode.empty())
      server.send(Role::server, Json::array({3, id, std::move(answer.payload)}));
    else
      server.send(Role::server, Json::array({4, id, answer.errorCode, "Lab request rejected", Json::object()}));
  }
}

}  // namespace ohmbrook::lab
