// Binding a listening socket and sorting accept failures, for every listener of this package.
#pragma once

#include <cerrno>

#include "base/expected.h"
#include "net/detail/asio.h"

namespace ohmbrook::net {

// Opens, binds and listens; an address still in TIME_WAIT from an earlier run may be reused.
inline base::Expected<void, ErrorCode> listenOn(tcp::acceptor& acceptor, const tcp::endpoint& endpoint) {
  ErrorCode error;
  acceptor.open(endpoint.protocol(), error);
  if (!error) acceptor.set_option(tcp::acceptor::reuse_address(true), error);
  if (!error) acceptor.bind(endpoint, error);
  if (!error) acceptor.listen(asio::socket_base::max_listen_connections, error);
  if (error) return base::unexpected(error);
  return {};
}

// Failures of the accept call that pass (descriptors or memory run out, a peer gave up before
// it was accepted): the listener waits a moment and accepts again instead of spinning.
inline bool temporaryAcceptError(const ErrorCode& error) {
  return error == asio::error::no_descriptors || error == asio::error::no_buffer_space ||
         error == asio::error::no_memory || error == asio::error::connection_aborted || error.value() == ENFILE;
}

}  // namespace ohmbrook::net
