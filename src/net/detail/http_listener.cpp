#include <chrono>
#include <string>

#include "net/detail/http_state.h"
#include "net/detail/listen_socket.h"

namespace ohmbrook::net {
namespace {

constexpr std::chrono::milliseconds kAcceptRetry{50};  // long enough to let descriptors come back

void onAccept(HttpServer::State& state, ErrorCode error, tcp::socket socket) {
  if (state.stopped || error == asio::error::operation_aborted) return;
  if (error) {
    std::string line = "http accept: ";
    line += error.message();
    state.log.report(line);
    if (!temporaryAcceptError(error)) return;
    state.retry.expires_after(kAcceptRetry);
    state.retry.async_wait([&state](ErrorCode waitError) {
      if (!waitError && !state.stopped) acceptConnections(state);
    });
    return;
  }
  if (state.open.load() >= state.options.maxConnections) {
    // Full: the peer sees its connection end at once instead of waiting in vain.
    ErrorCode ignored;
    socket.close(ignored);
  } else {
    startHttpSession(state, std::move(socket));
  }
  acceptConnections(state);
}

}  // namespace

void acceptConnections(HttpServer::State& state) {
  state.acceptor.async_accept(asio::make_strand(state.io), [&state](ErrorCode error, tcp::socket socket) {
    onAccept(state, error, std::move(socket));
  });
}

}  // namespace ohmbrook::net
