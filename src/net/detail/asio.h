// Boost.Beast and Asio, for the translation units of this package only.
#pragma once

// GCC 12 at -O2 reports null dereferences inside Asio's scheduler that cannot happen; the report
// comes at code generation, so it stays off for the whole translation unit.

#pragma GCC diagnostic ignored "-Wnull-dereference"
#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>

namespace ohmbrook::net {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using ErrorCode = boost::system::error_code;

}  // namespace ohmbrook::net

#include "net/detail/deadline_stream.h"

namespace ohmbrook::net {

using TlsStream = beast::ssl_stream<DeadlineStream>;
using PlainStream = DeadlineStream;

template <class Stream>
inline constexpr bool isTls = std::is_same_v<Stream, TlsStream>;

// The OpenSSL handle of a stream, null for a plain one.
inline SSL* sslOf(TlsStream& stream) { return stream.native_handle(); }
inline SSL* sslOf(PlainStream&) { return nullptr; }

template <class Stream>
tcp::socket& lowestSocket(Stream& stream) {
  return beast::get_lowest_layer(stream).socket();
}

// Drops the connection without any goodbye; safe to repeat.
template <class Stream>
void dropConnection(Stream& stream) {
  ErrorCode ignored;
  auto& socket = lowestSocket(stream);
  if (!socket.is_open()) return;
  socket.shutdown(tcp::socket::shutdown_both, ignored);
  socket.close(ignored);
}

}  // namespace ohmbrook::net
