// One listening session of a hub: its context, its server and its two threads.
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
  std::thread watch;  // the deadline watch
};

}  // namespace ohmbrook::live
