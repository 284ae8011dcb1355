// One station's connection to the hub, from its upgrade request to its end: admission, the
// central-system loop, and the recording of every frame it exchanges into its own run.
#pragma once

#include <string>
#include <string_view>

#include "live/frame.h"
#include <optional>

#include "live/hub.h"
#include "live/run_recorder.h"

namespace ohmbrook::net {
class UpgradeRequest;
class WebSocket;
}  // namespace ohmbrook::net

namespace ohmbrook::live {

class StationConnection {
 public:
  StationConnection(Hub& hub, const Hub::Session& session, const HubTimings& timings);

  // Answers or upgrades the request, then serves the station until the connection ends; on the
  // request's own thread.
  void run(net::UpgradeRequest& request);

 private:
  StationLogin login(net::UpgradeRequest& request) const;
  // The end reason of the run.
  std::string serve(net::WebSocket& socket);

  Hub& hub_;
  const Hub::Session& session_;
  const HubTimings& timings_;
  Hub::RunPtr run_;  // set once admitted
  std::optional<RunRecorder> recorder_;  // once admitted
};

}  // namespace ohmbrook::live
