#include "net/dial.h"

#include "net/detail/asio.h"
#include "net/detail/bounded_operation.h"
#include "net/detail/errors.h"
#include "net/detail/tls_context.h"
#include "net/detail/websocket_stream.h"
#include "net/resolve.h"
#include "net/url.h"

namespace ohmbrook::net {
namespace {

using Dialed = base::Expected<std::unique_ptr<WebSocket>, Error>;

Dialed failed(Error error) { return base::unexpected(std::move(error)); }

// The WebSocket handshake over an open (and, for wss, TLS-secured) stream.
template <class Next>
Dialed handshake(const std::shared_ptr<asio::io_context>& io, const base::Context& context,
                 const DialOptions& options, const WebSocketUrl& url, std::unique_ptr<Next> next) {
  auto socket = std::make_unique<websocket::stream<Next>>(std::move(*next));
  socket->set_option(websocket::stream_base::decorator([&options](websocket::request_type& request) {
    request.set(http::field::user_agent, "Ohmbrook");
    request.set(http::field::sec_websocket_protocol, options.subprotocol);
    for (const auto& [name, value] : options.headers) request.set(name, value);
  }));
  websocket::response_type response;
  std::string target = url.path + (url.hasQuery ? "?" + url.query : "");
  Completion completion = runBounded(*io, context, options.deadline, [&] { dropConnection(*socket); }, [&](auto done) {
    socket->async_handshake(response, hostHeader(url), target, done);
  });
  if (completion.failed()) {
    Error error = classify(completion, context, sslOf(socket->next_layer()));
    if (completion.error == websocket::error::upgrade_declined) {
      error.kind = ErrorKind::httpStatus;
      error.httpStatus = static_cast<int>(response.result_int());
      error.text = "websocket: bad handshake (HTTP " + std::to_string(error.httpStatus) + ")";
    } else if (error.kind == ErrorKind::other) {
      error.kind = ErrorKind::handshake;
    }
    dropConnection(*socket);
    return failed(error);
  }
  std::string selected(response[http::field::sec_websocket_protocol]);
  return std::make_unique<WebSocket>(std::make_shared<WebSocketStream<Next>>(io, std::move(socket), selected));
}

template <class Next>
Dialed upgrade(const std::shared_ptr<asio::io_context>& io, const base::Context& context,
               const DialOptions& options, const WebSocketUrl& url, std::unique_ptr<Next> next) {
  if (!options.lenientText) return handshake(io, context, options, url, std::move(next));
  auto lenient = std::make_unique<LenientTextStream<Next>>(std::move(*next));
  lenient->scanner().expectResponseHead();
  return handshake(io, context, options, url, std::move(lenient));
}

}  // namespace

base::Expected<std::unique_ptr<WebSocket>, Error> dial(const base::Context& context, const DialOptions& options) {
  auto url = parseWebSocketUrl(options.url);
  if (!url) return failed({ErrorKind::other, "invalid WebSocket URL"});
  bool secure = url->scheme == "wss";
  TlsContext tls;
  if (secure) {
    auto made = clientTlsContext(options.tls);
    if (!made) return failed(made.error());
    tls = std::move(*made);
  }

  auto addresses = resolveHost(context, options.deadline, url->host);
  if (!addresses) return failed(addresses.error());
  std::vector<tcp::endpoint> endpoints;
  for (const auto& text : *addresses) {
    ErrorCode invalid;
    auto address = asio::ip::make_address(text, invalid);
    if (!invalid) endpoints.emplace_back(address, url->port);
  }
  if (endpoints.empty()) return failed({ErrorKind::other, "lookup " + url->host + ": no address"});

  auto io = std::make_shared<asio::io_context>(1);
  auto plain = std::make_unique<PlainStream>(*io);
  Completion connected = runBounded(*io, context, options.deadline, [&] { dropConnection(*plain); },
                                 [&](auto done) { plain->async_connect(endpoints, done); });
  if (connected.failed()) return failed(classify(connected, context, nullptr));
  ErrorCode ignored;
  plain->socket().set_option(tcp::no_delay(true), ignored);
  if (!secure) return upgrade(io, context, options, *url, std::move(plain));

  auto secured = std::make_unique<TlsStream>(std::move(*plain), *tls);
  if (!expectServerName(secured->native_handle(), url->host)) return failed({ErrorKind::tls, "tls: invalid server name"});
  Completion agreed = runBounded(*io, context, options.deadline, [&] { dropConnection(*secured); }, [&](auto done) {
    secured->async_handshake(asio::ssl::stream_base::client, done);
  });
  if (agreed.failed()) return failed(classify(agreed, context, secured->native_handle()));
  return upgrade(io, context, options, *url, std::move(secured));
}

}  // namespace ohmbrook::net
