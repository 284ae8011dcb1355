// The network layer's own limits in one place, each with the reason for its value. Callers pass
// tighter ones through the options where their protocol needs it.
#pragma once

#include <chrono>
#include <cstddef>

namespace ohmbrook::net {

// Descriptors or memory ran out: wait this long before accepting again instead of spinning.
inline constexpr auto acceptRetryDelay = std::chrono::milliseconds(50);

// An upgrade request: the TLS handshake and one request head, from a peer on the same network.
inline constexpr auto defaultHeaderTimeout = std::chrono::seconds(5);
// The answer or the upgrade response: a peer that does not read for this long is gone.
inline constexpr auto defaultWriteTimeout = std::chrono::seconds(8);
// Request head bytes: a WebSocket upgrade with Basic credentials is well under 1 kB.
inline constexpr std::size_t defaultMaxHeaderBytes = 8192;

// The local HTTP server, for one page and its bridge calls: a browser opens a handful of connections.
inline constexpr std::size_t httpMaxConnections = 64;
// A request body unless the caller allows more (the serve shell does, for captures): small requests.
inline constexpr std::size_t httpMaxBody = 1u << 20;
// A request head: a browser's headers with cookies of other local pages still fit.
inline constexpr std::size_t httpMaxHeader = 16u << 10;
// Waiting for a head (also between requests of a kept-alive connection), a body and an answer's write.
inline constexpr auto httpHeadTimeout = std::chrono::seconds(15);
inline constexpr auto httpBodyTimeout = std::chrono::seconds(30);
inline constexpr auto httpWriteTimeout = std::chrono::seconds(30);

}  // namespace ohmbrook::net
