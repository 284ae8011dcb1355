// What the serve shell answers: the built-in files and POST /bridge, behind the guard. Every
// check that needs only the request head (Host, Origin, method, path, token) runs at the gate,
// before any of the body is read.
#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "desktop/bridge_protocol.h"
#include "app/serve_guard.h"
#include "base/worker_pool.h"
#include "net/http_server.h"

namespace ohmbrook::app {

struct ServeBridge {
  std::function<desktop::BridgeAnswer(std::string_view request)> answer;  // runs on `workers`
  std::shared_ptr<base::WorkerPool> workers;
  std::function<void()> authorised;  // called for each bridge request that carried the token
};

// The guard must outlive the routes. Each bridge request is zeroed once it is answered.
net::HttpRoutes serveRoutes(const ServeGuard& guard, ServeBridge bridge);

}  // namespace ohmbrook::app
