/*
 * Opens a connection in stages: URL, TLS settings for wss, host lookup, TCP connect, TLS handshake
 * and finally the WebSocket handshake. The first stage that fails ends the dial with its error.
 * The stages that wait share one absolute deadline, so a slow lookup leaves less time for the
 * connect.
 */
#include "net/dial.h"

#include "net/detail/asio.h"
#include "net/detail/bounded_operation.h"
#include "net/detail/dial_handshake.h"
#include "net/detail/errors.h"
#include "net/detail/tls_context.h"
#include "net/resolve.h"
#include "net/url.h"

namespace ohmbrook::net {
namespace {

Dialed failed(Error error) { return base::unexpected(std::move(error)); }

template <class Next>
Dialed upgrade(const Dialing& dialing, std::unique_ptr<Next> next) {
  if (!dialing.options.lenientText) return webSocketHandshake(dialing, std::move(next));
  // The stream itself moves into the wrapper, so what `next` still points to must not be used
  // afterwards.
  auto lenient = std::make_unique<LenientTextStream<Next>>(std::move(*next));
  // Set before the handshake because the server's first bytes are an HTTP response head, not
  // frames.
  lenient->scanner().expectResponseHead();
  return webSocketHandshake(dialing, std::move(lenient));
}

}  // namespace

base::Expected<std::unique_ptr<WebSocket>, Error> dial(const base::Context& context, const DialOptions& options) {
  auto url = parseWebSocketUrl(options.url);
  if (!url) return failed({ErrorKind::other, "invalid WebSocket URL"});
  bool secure = url->scheme == "wss";
  TlsContext tls;
  // Done before any network work, so an unusable identity or pool fails without a lookup or a
  // connection.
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
    // A text that does not parse is skipped; the dial fails only when no address is left.
    if (!invalid) endpoints.emplace_back(address, url->port);
  }
  if (endpoints.empty()) return failed({ErrorKind::other, "lookup " + url->host + ": no address"});

  auto io = std::make_shared<asio::io_context>(1);
  auto plain = std::make_unique<PlainStream>(*io);
  Completion connected = runBounded(*io, context, options.deadline, [&] { dropConnection(*plain); },
                                 [&](auto done) { plain->next_layer().async_connect(endpoints, done); });
  if (connected.failed()) return failed(classify(connected, context, nullptr));
  ErrorCode ignored;
  // Small frames should go out at once instead of waiting to be merged; a failure here costs only
  // latency, so it is ignored.
  plain->lowest_layer().set_option(tcp::no_delay(true), ignored);
  Dialing dialing{io, context, options, *url};
  if (!secure) return upgrade(dialing, std::move(plain));

  auto secured = std::make_unique<TlsStream>(std::move(*plain), *tls);
  // Must precede the handshake, which sends the name to the server and checks the certificate
  // against it.
  if (!expectServerName(secured->native_handle(), url->host)) return failed({ErrorKind::tls, "tls: invalid server name"});
  Completion agreed = runBounded(*io, context, options.deadline, [&] { dropConnection(*secured); }, [&](auto done) {
    secured->async_handshake(asio::ssl::stream_base::client, done);
  });
  if (agreed.failed()) return failed(classify(agreed, context, secured->native_handle()));
  return upgrade(dialing, std::move(secured));
}

}  // namespace ohmbrook::net
