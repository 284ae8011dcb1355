// OpenSSL contexts for the server and the dialer, TLS 1.2 or later.
#pragma once

#include <memory>

#include <boost/asio/ssl/context.hpp>

#include "base/expected.h"
#include "net/error.h"
#include "net/tls.h"

namespace ohmbrook::net {

using TlsContext = std::shared_ptr<boost::asio::ssl::context>;

// The error says which of the identity or the pool cannot be used.
base::Expected<TlsContext, Error> serverTlsContext(const TlsServerConfig& config);
base::Expected<TlsContext, Error> clientTlsContext(const TlsClientConfig& config);

// After a server handshake: the client's certificate, if any, and whether it verified.
PeerCertificate peerCertificate(SSL* ssl);

// Before a client handshake: server name indication and the name or IP address to verify.
bool expectServerName(SSL* ssl, const std::string& host);

}  // namespace ohmbrook::net
