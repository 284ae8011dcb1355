/*
 * Builds server and client TLS contexts and does the certificate work of single connections. Both
 * context functions start from baseContext, add identity and trust, and return an Error when
 * OpenSSL refuses a part. On a client connection expectServerName has to run before the handshake,
 * while peerCertificate reads what the handshake left behind.
 */
#include "net/detail/tls_context.h"

#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <boost/asio/ip/address.hpp>

namespace ohmbrook::net {
namespace {

namespace ssl = boost::asio::ssl;

std::shared_ptr<ssl::context> baseContext(ssl::context::method method) {
  auto context = std::make_shared<ssl::context>(method);
  SSL_CTX* native = context->native_handle();
  SSL_CTX_set_min_proto_version(native, TLS1_2_VERSION);
  // Plaintext records are wiped once read or sent: upgrade requests carry credentials, and a
  // connection may stay open for an hour. A connection stops wiping once it is upgraded.
  SSL_CTX_set_options(native, SSL_OP_NO_COMPRESSION | SSL_OP_NO_RENEGOTIATION | SSL_OP_CLEANSE_PLAINTEXT);
  return context;
}

// The chain holds the leaf first and then the other certificates to send; the last check makes
// sure that the key belongs to the leaf. OpenSSL takes its own references, so identity keeps its
// own.
bool useIdentity(SSL_CTX* native, const Identity& identity) {
  if (identity.chain.empty() || !identity.key) return false;
  if (SSL_CTX_use_certificate(native, identity.chain.front().get()) != 1) return false;
  for (std::size_t i = 1; i < identity.chain.size(); ++i)
    if (SSL_CTX_add1_chain_cert(native, identity.chain[i].get()) != 1) return false;
  return SSL_CTX_use_PrivateKey(native, identity.key.get()) == 1 && SSL_CTX_check_private_key(native) == 1;
}

// A private store: only the pool is trusted, never the system's roots.
bool trustOnly(SSL_CTX* native, const TrustPool& pool) {
  X509_STORE* store = X509_STORE_new();
  if (!store) return false;
  for (const auto& certificate : pool.certificates) {
    if (X509_STORE_add_cert(store, certificate.get()) != 1) {
      X509_STORE_free(store);
      return false;
    }
  }
  // The context owns the store from here on; freeing it as on the failure path above would release
  // it twice.
  SSL_CTX_set_cert_store(native, store);
  return true;
}

}  // namespace

base::Expected<TlsContext, Error> serverTlsContext(const TlsServerConfig& config) {
  auto context = baseContext(ssl::context::tls_server);
  SSL_CTX* native = context->native_handle();
  if (!useIdentity(native, config.identity))
    return base::unexpected(Error{ErrorKind::tls, "tls: unusable server identity"});
  // Without clientCAs no client certificate is asked for; with it, a client that sends none fails
  // the handshake.
  if (config.clientCAs) {
    if (config.clientCAs->certificates.empty() || !trustOnly(native, *config.clientCAs))
      return base::unexpected(Error{ErrorKind::tls, "tls: unusable client CA pool"});
    // These names only tell clients which issuers are accepted; the trust itself comes from the
    // store.
    for (const auto& certificate : config.clientCAs->certificates) SSL_CTX_add_client_CA(native, certificate.get());
    SSL_CTX_set_verify(native, SSL_VERIFY_PEER | SSL_VERIFY_FAIL_IF_NO_PEER_CERT, nullptr);
  }
  return context;
}

base::Expected<TlsContext, Error> clientTlsContext(const TlsClientConfig& config) {
  auto context = baseContext(ssl::context::tls_client);
  SSL_CTX* native = context->native_handle();
  bool trusted = config.roots ? trustOnly(native, *config.roots) : SSL_CTX_set_default_verify_paths(native) == 1;
  if (!trusted) return base::unexpected(Error{ErrorKind::tls, "tls: unusable trust pool"});
  if (config.identity && !useIdentity(native, *config.identity))
    return base::unexpected(Error{ErrorKind::tls, "tls: unusable client identity"});
  // This checks the chain; the match with the host name is set up per connection by
  // expectServerName.
  SSL_CTX_set_verify(native, SSL_VERIFY_PEER, nullptr);
  return context;
}

PeerCertificate peerCertificate(SSL* ssl) {
  PeerCertificate peer;
  X509* leaf = SSL_get0_peer_certificate(ssl);
  if (!leaf) return peer;
  peer.present = true;
  STACK_OF(X509)* chain = SSL_get0_verified_chain(ssl);
  // X509_V_OK is also the result when nothing was verified, so a non-empty verified chain is
  // required as well.
  peer.verified = SSL_get_verify_result(ssl) == X509_V_OK && chain && sk_X509_num(chain) > 0;
  peer.isCA = isCertificateAuthority(leaf);
  peer.commonName = subjectCommonName(leaf);
  return peer;
}

// An IP address is matched against the certificate's address entries and not sent as SNI, which
// carries DNS names only. Any other host is both sent as SNI and checked against the certificate.
bool expectServerName(SSL* ssl, const std::string& host) {
  boost::system::error_code notAnAddress;
  boost::asio::ip::make_address(host, notAnAddress);
  X509_VERIFY_PARAM* param = SSL_get0_param(ssl);
  if (!notAnAddress) return X509_VERIFY_PARAM_set1_ip_asc(param, host.c_str()) == 1;
  return SSL_ctrl(ssl, SSL_CTRL_SET_TLSEXT_HOSTNAME, TLSEXT_NAMETYPE_host_name, const_cast<char*>(host.c_str())) == 1 && SSL_set1_host(ssl, host.c_str()) == 1;
}

}  // namespace ohmbrook::net
