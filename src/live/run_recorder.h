// Sends and records the frames of one run, on either side of the connection: the hub's
// station connections and its own station client record through the same rules.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "live/frame.h"
#include "live/hub.h"

namespace ohmbrook::net {
class WebSocket;
}  // namespace ohmbrook::net

namespace ohmbrook::live {

class RunRecorder {
 public:
  // `client`: the program is the station of this run, so what it sends is from "station".
  RunRecorder(Hub& hub, const Hub::Session& session, const base::Context& context, Hub::RunPtr run,
              std::string protocol, bool client);

  const std::string& protocol() const { return protocol_; }
  Hub::RunPtr run() const { return run_; }

  // Sends the frame within `timeout` and records it; false when either fails.
  bool send(net::WebSocket& socket, const Frame& frame, std::string_view kind,
            std::chrono::steady_clock::duration timeout);
  // Records a frame the peer sent; false when the recording is full or the session ended.
  bool received(const Frame& frame, std::string_view kind);

 private:
  // `line` is a recording line started with the frame's text, as encodeFrame writes it.
  bool record(std::string_view from, const Frame& frame, std::string line, std::string_view kind);

  Hub& hub_;
  const Hub::Session& session_;
  base::Context context_;  // bounds every send
  Hub::RunPtr run_;
  std::string protocol_;  // fixed when the run was made
  bool client_ = false;
};

}  // namespace ohmbrook::live
