#include "lab/endpoint.h"

#include <cstdio>

#include "lab/error.h"

namespace ohmbrook::lab {

Endpoint::Endpoint(const base::Context& run, net::WebSocket& socket, const Settings& settings)
    : run_(run), socket_(socket), settings_(settings) {}

net::Clock::time_point socketDeadline(const base::Context& run) {
  if (auto deadline = run.deadline()) return *deadline + std::chrono::seconds(1);
  return net::Clock::now() + std::chrono::hours(1);
}

void Endpoint::record(Role who, std::string_view frame) { recording_ += captureLine(who, frame, timestamp()); }

void Endpoint::send(Role who, const base::Json& frame) {
  std::string bytes = encodeFrame(frame);
  record(who, bytes);
  if (net::Error error = socket_.write(run_, socketDeadline(run_), bytes)) throw Failure(Error{error.text, error});
}

base::Json Endpoint::read(Role who) {
  auto read = socket_.read(run_, socketDeadline(run_));
  if (!read) throw Failure(Error{read.error().text, read.error()});
  net::Message& message = *read;
  if (message.kind != net::MessageKind::text) failProtocol();
  base::Json frame;
  try {
    frame = base::parseJson(message.payload);
  } catch (const base::JsonError&) {
    failProtocol();
  }
  if (!frame.is_array() || frame.size() <= 2) failProtocol();
  if (skipNext_)
    skipNext_ = false;
  else
    record(who, message.payload);
  return frame;
}

base::Json StationEndpoint::call(std::string_view action, base::Json payload) {
  char id[16];
  std::snprintf(id, sizeof id, "lab-%02d", ++counter_);
  send(Role::station, base::Json::array({2, id, action, std::move(payload)}));
  base::Json reply = read(Role::server);
  if (reply.size() != 3 || !reply[0].is_number() || reply[0].get<double>() != 3 || !reply[1].is_string() ||
      reply[1].get<std::string>() != id || !reply[2].is_object())
    failProtocol();
  return reply[2];
}

}  // namespace ohmbrook::lab
