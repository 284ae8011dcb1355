// Certificates, keys and trust pools handed to the TLS layer, owned through OpenSSL reference counts.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <openssl/types.h>

namespace ohmbrook::net {

struct X509Free {
  void operator()(X509* certificate) const;
};
struct KeyFree {
  void operator()(EVP_PKEY* key) const;
};
using Certificate = std::shared_ptr<X509>;
using PrivateKey = std::shared_ptr<EVP_PKEY>;

// Takes over one reference.
Certificate adoptCertificate(X509* certificate);
PrivateKey adoptKey(EVP_PKEY* key);

// Roots that a peer's certificate must chain to; nothing else is trusted.
struct TrustPool {
  std::vector<Certificate> certificates;
};

// A certificate chain (leaf first) and the leaf's private key.
struct Identity {
  std::vector<Certificate> chain;
  PrivateKey key;
};

// TLS 1.2 or later; with clientCAs a client certificate chaining to them is required.
struct TlsServerConfig {
  Identity identity;
  std::optional<TrustPool> clientCAs;
};

// TLS 1.2 or later; roots absent means the system's roots.
struct TlsClientConfig {
  std::optional<TrustPool> roots;
  std::optional<Identity> identity;
};

// What the server learnt about a client certificate during the handshake.
struct PeerCertificate {
  bool present = false;
  bool verified = false;  // chained to the client CAs
  bool isCA = false;
  std::string commonName;
};

}  // namespace ohmbrook::net

namespace ohmbrook::net {

// Basic constraints say CA.
bool isCertificateAuthority(X509* certificate);
// The first common name of the subject, as UTF-8; empty when there is none.
std::string subjectCommonName(X509* certificate);

}  // namespace ohmbrook::net
