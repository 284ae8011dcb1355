// The program's own station on an open connection: it boots, sends heartbeats, answers the
// central system's configuration queries and records everything in its run.
#pragma once

#include <string>

#include "base/context.h"
#include "live/hub.h"
#include "live/run_recorder.h"

namespace ohmbrook::net {
class WebSocket;
}  // namespace ohmbrook::net

namespace ohmbrook::live {

struct SimulationEnd {
  std::string reason;    // the run's end reason
  bool dropped = false;  // the central system ended the connection of a booted station itself
};

// Runs until the connection or the session ends. A reader thread reads the central system's
// frames and hands them over one at a time; this thread sends and keeps the reply timer.
SimulationEnd simulate(const base::Context& session, net::WebSocket& socket, RunRecorder& recorder,
                       const HubTimings& timings);

}  // namespace ohmbrook::live
