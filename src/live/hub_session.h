// One session of a hub: its context and threads; a listening session also has its server.
#pragma once

#include <memory>
#include <thread>

#include "base/context.h"
#include "live/hub.h"
#include "net/websocket_server.h"

namespace ohmbrook::live {

struct Hub::Session {
  base::Context context = base::Context::background().withCancel();  // cancelled by the stop
  bool mutual = false;
  std::unique_ptr<net::WebSocketServer> server;
  std::thread serving;
  std::thread watch;   // the deadline watch
  std::thread client;  // a station-client session's connection attempts
};

}  // namespace ohmbrook::live
