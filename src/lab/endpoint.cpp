/*
 * Moves JSON frames over one WebSocket and keeps a capture line for the frames it handles.
 * StationEndpoint::call builds on send and read: it writes a numbered request and takes the very
 * next frame as the reply, so calls run strictly one after another.
 */
#include "lab/endpoint.h"

#include <cstdio>

namespace ohmbrook::lab {

Endpoint::Endpoint(const base::Context& run, net::WebSocket& socket, const Settings& settings)
    : run_(run), socket_(socket), settings_(settings) {}

net::Clock::time_point socketDeadline(const base::Context& run) {
  if (auto deadline = run.deadline()) return *deadline + socketGrace;
  return net::Clock::now() + socketFallback;
}

void Endpoint::record(Role who, std::string_view frame) { recording_ += captureLine(who, frame, timestamp()); }

base::Expected<void, Error> Endpoint::send(Role who, const base::Json& frame) {
  std::string bytes = encodeFrame(frame);
  // Recorded before the write, so a frame whose write fails still stands in the recording.
  record(who, bytes);
  if (net::Error error = socket_.write(run_, socketDeadline(run_), bytes)) return failNetwork(error);
  return {};
}

base::Expected<base::Json, Error> Endpoint::read(Role who) {
  net::Message message;
  if (net::Error error = socket_.read(run_, socketDeadline(run_), message)) return failNetwork(error);
  if (message.kind != net::MessageKind::text) return failProtocol();
  base::Json frame;
  try {
    frame = base::parseJson(message.payload);
  } catch (const base::JsonError&) {
    return failProtocol();
  }
  if (!frame.is_array() || frame.size() <= 2) return failProtocol();
  // Only a well-formed frame gets this far, so a failed read leaves the flag set for the next one.
  if (skipNext_)
    skipNext_ = false;
  else
    record(who, message.payload);
  return frame;
}

base::Expected<base::Json, Error> StationEndpoint::call(std::string_view action, base::Json payload) {
  char id[16];
  std::snprintf(id, sizeof id, "lab-%02d", ++counter_);
  if (auto sent = send(Role::station, base::Json::array({2, id, action, std::move(payload)})); !sent) return passOn(sent);
  base::Expected<base::Json, Error> reply = read(Role::server);
  if (!reply) return reply;
  const base::Json& frame = *reply;
  // For the first call only [3, "lab-01", {...}] passes; an OCPP error reply, which starts with 4,
  // ends as a protocol failure.
  if (frame.size() != 3 || !frame[0].is_number() || frame[0].get<double>() != 3 || !frame[1].is_string() ||
      frame[1].get<std::string>() != id || !frame[2].is_object())
    return failProtocol();
  return frame[2];
}

}  // namespace ohmbrook::lab
