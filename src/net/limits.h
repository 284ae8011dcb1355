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

}  // namespace ohmbrook::net
