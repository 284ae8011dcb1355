/*
 * Instantiates the handshake for TlsStream, matching the header's extern template declaration.
 */
#include "net/detail/dial_handshake_impl.h"

namespace ohmbrook::net {

template Dialed webSocketHandshake(const Dialing&, std::unique_ptr<TlsStream>);

}  // namespace ohmbrook::net
