// One side of a lab exchange: its connection, its recording and the one-shot skip flag.
#pragma once

#include <string>
#include <string_view>

#include "base/context.h"
#include "base/json.h"
#include "lab/capture_line.h"
#include "lab/error.h"
#include "lab/limits.h"
#include "lab/settings.h"
#include "net/websocket.h"

namespace ohmbrook::lab {

// The socket's own limit for an operation under `run`: socketGrace past the run's deadline, so
// that the run context ends it first and the run reports the context's deadline error.
net::Clock::time_point socketDeadline(const base::Context& run);

class Endpoint {
 public:
  // `run` bounds every read and write; the socket outlives the endpoint.
  Endpoint(const base::Context& run, net::WebSocket& socket, const Settings& settings);

  // Encodes, records and writes one frame.
  base::Expected<void, Error> send(Role who, const base::Json& frame);
  // Reads one frame (a JSON array of more than two elements) and records it unless skipped; a
  // transport error comes back unchanged.
  base::Expected<base::Json, Error> read(Role who);
  void record(Role who, std::string_view frame);

  // The next frame read goes unrecorded.
  void setSkip(bool skip) { skipNext_ = skip; }
  const std::string& recording() const { return recording_; }
  const Settings& settings() const { return settings_; }
  const base::Context& context() const { return run_; }

 private:
  base::Context run_;
  net::WebSocket& socket_;
  Settings settings_;
  std::string recording_;
  bool skipNext_ = false;
};

// The station's side: numbers its calls "lab-01", "lab-02", … and checks each reply.
class StationEndpoint : public Endpoint {
 public:
  using Endpoint::Endpoint;
  // Sends a call and returns the payload of its result; anything else fails the script.
  base::Expected<base::Json, Error> call(std::string_view action, base::Json payload);

 private:
  int counter_ = 0;
};

}  // namespace ohmbrook::lab
