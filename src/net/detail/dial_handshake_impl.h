// The definition behind dial_handshake.h, for the units that instantiate it.
#pragma once

#include <string>

#include "net/detail/bounded_operation.h"
#include "net/detail/dial_handshake.h"
#include "net/detail/errors.h"
#include "net/detail/websocket_stream.h"

namespace ohmbrook::net {

// Moves the stream into a Beast WebSocket, runs the upgrade bounded by the deadline and the
// context, and wraps the open socket in a WebSocketStream. On failure the connection is dropped
// and a classified Error is returned.
template <class Next>
Dialed webSocketHandshake(const Dialing& dialing, std::unique_ptr<Next> next) {
  const auto& io = dialing.io;
  const base::Context& context = dialing.context;
  const DialOptions& options = dialing.options;
  const WebSocketUrl& url = dialing.url;
  auto socket = std::make_unique<websocket::stream<Next>>(std::move(*next));
  socket->set_option(websocket::stream_base::decorator([&options](websocket::request_type& request) {
    request.set(http::field::user_agent, "Ohmbrook");
    request.set(http::field::sec_websocket_protocol, options.subprotocol);
    // Set last, so a caller's header replaces a field of the same name set above.
    for (const auto& [name, value] : options.headers) request.set(name, value);
  }));
  websocket::response_type response;
  // A present but empty query keeps its question mark: path /a becomes /a?.
  std::string target = url.path + (url.hasQuery ? "?" + url.query : "");
  Completion completion = runBounded(*io, context, options.deadline, [&] { dropConnection(*socket); }, [&](auto done) {
    socket->async_handshake(response, hostHeader(url), target, done);
  });
  if (completion.failed()) {
    Error error = classify(completion, context, sslOf(socket->next_layer()));
    // A declined upgrade still fills response, so a 401 answer becomes kind httpStatus with 401 in
    // both httpStatus and the text.
    if (completion.error == websocket::error::upgrade_declined) {
      error.kind = ErrorKind::httpStatus;
      error.httpStatus = static_cast<int>(response.result_int());
      error.text = "websocket: bad handshake (HTTP " + std::to_string(error.httpStatus) + ")";
    } else if (error.kind == ErrorKind::other) {
      // Only unsorted failures become handshake; timeouts, cancellations and TLS failures keep
      // their own kind.
      error.kind = ErrorKind::handshake;
    }
    dropConnection(*socket);
    return base::unexpected(error);
  }
  std::string selected(response[http::field::sec_websocket_protocol]);
  return std::make_unique<WebSocket>(std::make_shared<WebSocketStream<Next>>(io, std::move(socket), selected));
}

}  // namespace ohmbrook::net
