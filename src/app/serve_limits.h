// The serve shell's limits in one place, each with the reason for its value.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>

#include "net/http_server.h"

namespace ohmbrook::app {

// A browser opens at most six connections per host; 128 leave room for many tabs and the tests,
// far below the usual 1,024 descriptors that the hub, the lab and saved files need as well.
inline constexpr std::size_t kServeConnections = 128;
// The largest bridge request: a vehicle-side capture travels as Base64 text of up to 24 MiB.
inline constexpr std::size_t kServeBody = 32u << 20;
// Browsers send well under 2 KiB of headers; anything near 16 KiB is not a page of ours.
inline constexpr std::size_t kServeHeader = 16u << 10;
// A connection that sends no complete request head for this long (an idle kept-alive one, a
// peer that trickles bytes) is closed, so idle peers cannot hold the connection slots.
inline constexpr std::chrono::seconds kServeHeadTimeout{15};
// 32 MiB cross the loopback in well under a second; a body that takes longer is abandoned.
inline constexpr std::chrono::seconds kServeBodyTimeout{30};
// The largest answer (a built-in file, a bridge result) to a peer that reads slowly.
inline constexpr std::chrono::seconds kServeWriteTimeout{30};
// Files and refusals are answered on these; bridge calls run on the worker pool instead.
inline constexpr int kServeThreads = 4;

inline net::HttpServerOptions serveServerOptions(std::uint16_t port) {
  net::HttpServerOptions options;
  options.address = "127.0.0.1";
  options.port = port;
  options.maxConnections = kServeConnections;
  options.maxBody = kServeBody;
  options.maxHeader = kServeHeader;
  options.headTimeout = kServeHeadTimeout;
  options.bodyTimeout = kServeBodyTimeout;
  options.writeTimeout = kServeWriteTimeout;
  options.threads = kServeThreads;
  return options;
}

}  // namespace ohmbrook::app
