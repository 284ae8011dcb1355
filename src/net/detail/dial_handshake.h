// The WebSocket handshake of a dialled connection, for the four streams a client can have. Each
// one brings a whole Beast WebSocket stream with it, so each is instantiated in a translation unit
// of its own (dial_handshake_<stream>.cpp) and the dialer only calls them.
#pragma once

#include <memory>

#include "base/context.h"
#include "base/expected.h"
#include "net/detail/asio.h"
#include "net/detail/lenient_text_stream.h"
#include "net/dial.h"
#include "net/url.h"

namespace ohmbrook::net {

using Dialed = base::Expected<std::unique_ptr<WebSocket>, Error>;

// What the dialer knows once the connection is open.
struct Dialing {
  const std::shared_ptr<asio::io_context>& io;
  const base::Context& context;
  const DialOptions& options;
  const WebSocketUrl& url;
};

// Over an open (and, for wss, TLS-secured) stream; the connection is dropped when it fails.
template <class Next>
Dialed webSocketHandshake(const Dialing& dialing, std::unique_ptr<Next> next);

extern template Dialed webSocketHandshake(const Dialing&, std::unique_ptr<PlainStream>);
extern template Dialed webSocketHandshake(const Dialing&, std::unique_ptr<TlsStream>);
extern template Dialed webSocketHandshake(const Dialing&, std::unique_ptr<LenientTextStream<PlainStream>>);
extern template Dialed webSocketHandshake(const Dialing&, std::unique_ptr<LenientTextStream<TlsStream>>);

}  // namespace ohmbrook::net
