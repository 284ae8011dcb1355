// Certificates made in memory for TLS tests: a CA and leaves it signs (header only, shared by
// the test programs of several packages).
#pragma once

#include <atomic>
#include <stdexcept>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <chrono>
#include <string>

#include "net/tls.h"

namespace ohmbrook::testing {

struct TestCertificateOptions {
  std::string commonName;
  bool isCA = false;
  bool serverUse = false;  // server authentication EKU and an IP SAN of commonName
  bool clientUse = false;  // client authentication EKU
  // By default valid from five minutes ago until two hours from now; negative values lie in the
  // past.
  std::chrono::seconds notBefore{-300};  // relative to now
  std::chrono::seconds notAfter{7200};
};

struct TestCertificate {
  net::Certificate certificate;
  net::PrivateKey key;
  std::string pem() const;        // the certificate
  std::string keyPem() const;     // the private key
  net::Identity identity() const;
};


namespace detail {

// Turns a failed OpenSSL step into an exception, so that a test does not go on with a half-built
// certificate.
inline void check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string("test certificate: ") + what);
}

// Builds an extension from its text form and appends it (-1). X509_add_ext stores a copy, so the
// extension is freed here.
inline void addExtension(X509* certificate, X509* issuer, int nid, const char* value) {
  X509V3_CTX context;
  X509V3_set_ctx_nodb(&context);
  X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
  X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
  detail::check(extension != nullptr, "extension");
  X509_add_ext(certificate, extension, -1);
  X509_EXTENSION_free(extension);
}

// Takes over the BIO. The data pointer leads into the BIO's own memory, so the text is copied
// before the free.
inline std::string bioText(BIO* bio) {
  char* data = nullptr;
  long length = BIO_get_mem_data(bio, &data);
  std::string out(data, static_cast<std::size_t>(length));
  BIO_free(bio);
  return out;
}

}  // namespace detail

// Self-signed when issuer is null.
inline TestCertificate makeTestCertificate(const TestCertificateOptions& options,
                                           const TestCertificate* issuer = nullptr) {
  // One counter for the whole program, first used as 101, so that certificates of one issuer
  // differ in their serial numbers.
  static std::atomic<long> serial{100};
  TestCertificate out;
  out.key = net::adoptKey(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256"));
  detail::check(out.key != nullptr, "key");
  out.certificate = net::adoptCertificate(X509_new());
  X509* x = out.certificate.get();
  // The field counts from zero: 2 means X.509 version 3, the one that allows extensions.
  X509_set_version(x, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(x), ++serial);
  // Adds the offset in seconds to the current time.
  X509_gmtime_adj(X509_getm_notBefore(x), static_cast<long>(options.notBefore.count()));
  X509_gmtime_adj(X509_getm_notAfter(x), static_cast<long>(options.notAfter.count()));
  X509_NAME* name = X509_get_subject_name(x);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>(options.commonName.c_str()),
                             -1, -1, 0);
  // A self-signed certificate is its own issuer. Its subject has to be set before this point,
  // because the issuer name is copied from it.
  X509* issuerCertificate = issuer ? issuer->certificate.get() : x;
  X509_set_issuer_name(x, X509_get_subject_name(issuerCertificate));
  X509_set_pubkey(x, out.key.get());
  if (options.isCA) {
    detail::addExtension(x, issuerCertificate, NID_basic_constraints, "critical,CA:TRUE");
    detail::addExtension(x, issuerCertificate, NID_key_usage, "critical,keyCertSign,cRLSign,digitalSignature");
  } else {
    detail::addExtension(x, issuerCertificate, NID_basic_constraints, "critical,CA:FALSE");
    detail::addExtension(x, issuerCertificate, NID_key_usage, "critical,digitalSignature");
  }
  if (options.serverUse) {
    detail::addExtension(x, issuerCertificate, NID_ext_key_usage, "serverAuth");
    detail::addExtension(x, issuerCertificate, NID_subject_alt_name, ("IP:" + options.commonName).c_str());
  } else if (options.clientUse) {
    detail::addExtension(x, issuerCertificate, NID_ext_key_usage, "clientAuth");
  }
  // Signing comes last because the signature covers all that was set before. X509_sign returns the
  // signature's length, or 0 on failure.
  detail::check(X509_sign(x, issuer ? issuer->key.get() : out.key.get(), EVP_sha256()) > 0, "sign");
  return out;
}

inline std::string TestCertificate::pem() const {
  BIO* bio = BIO_new(BIO_s_mem());
  PEM_write_bio_X509(bio, certificate.get());
  return detail::bioText(bio);
}

inline std::string TestCertificate::keyPem() const {
  BIO* bio = BIO_new(BIO_s_mem());
  // No cipher and no passphrase: the key is written unencrypted.
  PEM_write_bio_PrivateKey(bio, key.get(), nullptr, nullptr, 0, nullptr, nullptr);
  return detail::bioText(bio);
}

// The chain holds this certificate alone; a peer must already know the issuer.
inline net::Identity TestCertificate::identity() const { return {{certificate}, key}; }

}  // namespace ohmbrook::testing
