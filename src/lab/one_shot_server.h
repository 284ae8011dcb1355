// The central system of one lab run: a WebSocket server on 127.0.0.1 that accepts one station.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "base/context.h"
#include "lab/report_queue.h"
#include "lab/scenario.h"
#include "lab/settings.h"
#include "net/websocket_server.h"

namespace ohmbrook::lab {

inline constexpr const char* labPath = "/LAB-01";

class Server {
 public:
  // Use listenConfigured.
  Server(const base::Context& run, Scenario scenario, const Settings& settings);
  ~Server();  // close()
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  const std::string& url() const { return url_; }      // "ws://127.0.0.1:<port>/LAB-01"
  const std::string& token() const { return token_; }  // the Bearer token of this run
  ReportQueue& done() { return done_; }

  // Drops the served connection, stops the listener and waits for its threads. Idempotent.
  void close();

 private:
  friend base::Expected<std::unique_ptr<Server>, Error> listenConfigured(const base::Context&, const Scenario&,
                                                                          const Settings&);
  void handle(net::UpgradeRequest& request);
  bool admitted(const net::UpgradeRequest& request);
  void serve(net::WebSocket& socket);

  base::Context serving_;  // the run context, also ended by close()
  Scenario scenario_;
  Settings settings_;
  std::string token_;
  std::string url_;
  ReportQueue done_;
  std::atomic_flag accepted_;
  std::unique_ptr<net::WebSocketServer> http_;
  std::thread thread_;
};

// Listens on 127.0.0.1 with a system-chosen port and serves in the background; fails when the
// listener cannot be opened.
base::Expected<std::unique_ptr<Server>, Error> listenConfigured(const base::Context& run, const Scenario& scenario,
                                                                const Settings& settings);

}  // namespace ohmbrook::lab
