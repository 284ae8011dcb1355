// OpenSSL contexts for the server and the dialer, TLS 1.2 or later.
#pragma once

#include <memory>

#include <boost/asio/ssl/context.hpp>

#include "net/error.h"
#include "net/tls.h"

namespace ohmbrook::net {

// Null with `error` set when the identity or the pool cannot be used.
std::shared_ptr<boost::asio::ssl::context> serverTlsContext(const TlsServerConfig& config, Error& error);
std::shared_ptr<boost::asio::ssl::context> clientTlsContext(const TlsClientConfig& config, Error& error);

// After a server handshake: the client's certificate, if any, and whether it verified.
PeerCertificate peerCertificate(SSL* ssl);

// Before a client handshake: server name indication and the name or IP address to verify.
bool expectServerName(SSL* ssl, const std::string& host);

}  // namespace ohmbrook::net
