/*
 * Issues a short-lived test root with one server certificate, and turns the user's PEM files into
 * a client identity or a pool of CA certificates. Files come in through readPEM(), which bounds
 * their size; parseIdentity() and parseCA() then walk the text block by block, each nextPemBlock()
 * call moving the view onwards. loadIdentity() and selectCA() wipe the file's bytes once parsing
 * is over. A failure at any step gives no result at all, never a partial one.
 */
#include "live/certificates.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <ctime>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include "base/encoding.h"
#include "live/pem.h"

namespace ohmbrook::live {
namespace {

// Both offsets count from the moment of issue, one backwards and one forwards, so the full
// validity span is their sum.
constexpr long validBefore = std::chrono::seconds(testCertificateBackdate).count();
constexpr long validAfter = std::chrono::seconds(testCertificateLifetime).count();

bool addExtension(X509* subject, X509* issuer, int nid, const char* value) {
  X509V3_CTX context;
  X509V3_set_ctx_nodb(&context);
  X509V3_set_ctx(&context, issuer, subject, nullptr, nullptr, 0);
  X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
  if (!extension) return false;
  // X509_add_ext stores its own copy, at the end for -1, so the local extension is freed whether
  // or not this succeeds.
  bool ok = X509_add_ext(subject, extension, -1) == 1;
  X509_EXTENSION_free(extension);
  return ok;
}

// `issued` is one moment for a whole chain, so that a second turning over between two
// certificates cannot give them different validity.
net::Certificate newCertificate(long serial, const std::string& commonName, EVP_PKEY* key, std::time_t issued) {
  net::Certificate certificate = net::adoptCertificate(X509_new());
  X509* x = certificate.get();
  // The version field counts from zero: 2 means X.509 v3, which extensions require. Issuer name,
  // extensions and signature are left to the caller.
  if (!x || X509_set_version(x, 2) != 1 || ASN1_INTEGER_set(X509_get_serialNumber(x), serial) != 1 ||
      !X509_time_adj(X509_getm_notBefore(x), -validBefore, &issued) ||
      !X509_time_adj(X509_getm_notAfter(x), validAfter, &issued) ||
      X509_NAME_add_entry_by_txt(X509_get_subject_name(x), "CN", MBSTRING_UTF8,
                                 reinterpret_cast<const unsigned char*>(commonName.c_str()), -1, -1, 0) != 1 ||
      X509_set_pubkey(x, key) != 1)
    return nullptr;
  return certificate;
}

net::PrivateKey newKey() { return net::adoptKey(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256")); }

std::optional<std::string> pemText(X509* certificate) {
  BIO* bio = BIO_new(BIO_s_mem());
  if (!bio) return std::nullopt;
  std::optional<std::string> out;
  if (PEM_write_bio_X509(bio, certificate) == 1) {
    char* data = nullptr;
    long length = BIO_get_mem_data(bio, &data);
    // The bytes belong to the BIO, so they are copied out before it is freed.
    out = std::string(data, static_cast<std::size_t>(length));
  }
  BIO_free(bio);
  return out;
}

constexpr std::string_view pemBegin = "-----BEGIN ";

// Counts bytes. The cast keeps a byte above 127 from reaching isspace as a negative value, which
// is undefined.
std::size_t leadingWhiteSpace(std::string_view text) {
  std::size_t n = 0;
  while (n < text.size() && std::isspace(static_cast<unsigned char>(text[n]))) ++n;
  return n;
}

bool onlyWhiteSpace(std::string_view text) { return leadingWhiteSpace(text) == text.size(); }

// " PRIVATE KEY" is 12 characters long, so the size test demands an algorithm or other word before
// it: "EC PRIVATE KEY" with 14 passes.
bool isPrivateKeyType(const std::string& type) {
  return type == "PRIVATE KEY" || (type.size() > 12 && type.ends_with(" PRIVATE KEY"));
}

bool clientUseAllowed(X509* certificate) {
  std::uint32_t usages = X509_get_extended_key_usage(certificate);
  if (usages == UINT32_MAX) return true;  // no extended key usage at all
  // When the extension is present it must name client authentication or any usage; a certificate
  // for server authentication alone is refused.
  return (usages & (XKU_SSL_CLIENT | XKU_ANYEKU)) != 0;
}

// Certificates are kept in file order and the first counts as the leaf. Only the first private key
// is used, and blocks of other types are skipped. Unlike parseCA(), this tolerates stray text.
std::optional<net::Identity> parseIdentity(std::string_view text) {
  net::Identity identity;
  while (!onlyWhiteSpace(text)) {
    auto block = nextPemBlock(text);
    if (!block) break;
    if (block->type == "CERTIFICATE") {
      net::Certificate certificate = parseCertificate(block->der);
      if (!certificate) return std::nullopt;
      identity.chain.push_back(std::move(certificate));
    } else if (isPrivateKeyType(block->type) && !identity.key) {
      const unsigned char* cursor = reinterpret_cast<const unsigned char*>(block->der.data());
      // d2i_AutoPrivateKey advances the pointer it is given, hence the separate cursor.
      identity.key = net::adoptKey(d2i_AutoPrivateKey(nullptr, &cursor, static_cast<long>(block->der.size())));
      if (!identity.key) {
        base::wipe(block->der);
        return std::nullopt;
      }
    }
    // Wiped whatever its type, since a second key that was skipped is secret too.
    base::wipe(block->der);
  }
  if (identity.chain.empty() || !identity.key) return std::nullopt;
  X509* leaf = identity.chain.front().get();
  // The key must match the first certificate, so a file that lists an issuer ahead of the leaf is
  // refused.
  if (X509_check_private_key(leaf, identity.key.get()) != 1) return std::nullopt;
  if (net::isCertificateAuthority(leaf) || !validNow(leaf) || !clientUseAllowed(leaf)) return std::nullopt;
  return identity;
}

}  // namespace

std::optional<TestAuthority> certificate(const std::string& ip) {
  net::PrivateKey caKey = newKey();
  net::PrivateKey serverKey = newKey();
  if (!caKey || !serverKey) return std::nullopt;

  const std::time_t issued = std::time(nullptr);
  net::Certificate ca = newCertificate(1, "Ohmbrook temporary lab root", caKey.get(), issued);
  // The root names itself as issuer and signs with its own key. pathlen:0 lets it issue end
  // certificates but no intermediate CA. Signing comes last because the signature covers the names
  // and extensions.
  if (!ca || X509_set_issuer_name(ca.get(), X509_get_subject_name(ca.get())) != 1 ||
      !addExtension(ca.get(), ca.get(), NID_basic_constraints, "critical,CA:TRUE,pathlen:0") ||
      !addExtension(ca.get(), ca.get(), NID_key_usage, "critical,keyCertSign") ||
      X509_sign(ca.get(), caKey.get(), EVP_sha256()) <= 0)
    return std::nullopt;

  // The issuer name must equal the root's subject for a chain to build, and serial 2 keeps it
  // distinct from the root's 1. The address also goes into the subject alternative name, where TLS
  // clients look for an IP.
  net::Certificate server = newCertificate(2, ip, serverKey.get(), issued);
  if (!server || X509_set_issuer_name(server.get(), X509_get_subject_name(ca.get())) != 1 ||
      !addExtension(server.get(), ca.get(), NID_key_usage, "critical,digitalSignature") ||
      !addExtension(server.get(), ca.get(), NID_ext_key_usage, "serverAuth") ||
      !addExtension(server.get(), ca.get(), NID_subject_alt_name, ("IP:" + ip).c_str()) ||
      X509_sign(server.get(), caKey.get(), EVP_sha256()) <= 0)
    return std::nullopt;

  auto caPem = pemText(ca.get());
  if (!caPem) return std::nullopt;
  // The root's private key is not handed out, so nothing more can be issued under this root after
  // the return.
  return TestAuthority{*caPem, net::Identity{{server}, serverKey}};
}

std::optional<std::string> readPEM(const std::string& path) {
  struct stat info {};
  // lstat examines the link itself, so a symbolic link is refused here.
  if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) ||
      static_cast<std::size_t>(info.st_size) > maxPemBytes)
    return std::nullopt;
  // The path may change after the lstat: O_NOFOLLOW refuses a link put there since, O_NONBLOCK
  // keeps a FIFO from blocking the open, and the fstat below checks the file actually opened.
  int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  // The extra byte tells a file of exactly the limit from a longer one, even if it grew after its
  // size was read.
  std::string bytes(maxPemBytes + 1, '\0');
  std::size_t filled = 0;
  bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  while (ok && filled < bytes.size()) {
    ssize_t n = ::read(fd, bytes.data() + filled, bytes.size() - filled);
    if (n < 0) ok = false;
    if (n <= 0) break;
    filled += static_cast<std::size_t>(n);
  }
  ::close(fd);
  if (!ok || filled > maxPemBytes) {
    base::wipe(bytes);
    return std::nullopt;
  }
  // An empty file gives an empty string, not nullopt; both parsers then reject it for lack of a
  // certificate.
  bytes.resize(filled);
  return bytes;
}

std::optional<net::Identity> loadIdentity(const std::string& path) {
  auto bytes = readPEM(path);
  if (!bytes) return std::nullopt;
  auto identity = parseIdentity(*bytes);
  base::wipe(*bytes);
  return identity;
}

base::Expected<net::TrustPool> parseCA(std::string_view pem) {
  net::TrustPool pool;
  for (;;) {
    pem.remove_prefix(leadingWhiteSpace(pem));
    if (pem.empty()) break;
    // OpenSSL skips whatever precedes a BEGIN line; a bundle is PEM blocks and white space only.
    if (!pem.starts_with(pemBegin)) {
      if (pem.find(pemBegin) == std::string_view::npos) return base::unexpected("text after the last PEM block");
      return base::unexpected(pool.certificates.empty() ? "text before the first PEM block" : "text between PEM blocks");
    }
    auto block = nextPemBlock(pem);
    if (!block) return base::unexpected("a PEM block that does not decode");
    if (block->type != "CERTIFICATE") {
      base::wipe(block->der);  // a private key pasted into the bundle must not linger
      return base::unexpected("a PEM block that is not a certificate");
    }
    // Tested before adding, so the pool can reach the maximum but not pass it. The ordinal counts
    // from 1: with two certificates in the pool, the next is "certificate 3".
    if (pool.certificates.size() == maxCACertificates) return base::unexpected("more than " + std::to_string(maxCACertificates) + " certificates");
    std::string ordinal = "certificate " + std::to_string(pool.certificates.size() + 1);
    net::Certificate certificate = parseCertificate(block->der);
    if (!certificate) return base::unexpected(ordinal + " does not parse as X.509");
    if (!net::isCertificateAuthority(certificate.get())) return base::unexpected(ordinal + " is not a CA");
    if (!validNow(certificate.get())) return base::unexpected(ordinal + " is not valid now");
    pool.certificates.push_back(std::move(certificate));
  }
  if (pool.certificates.empty()) return base::unexpected("no certificate");
  return pool;
}

base::Expected<net::TrustPool> selectCA(const PickFile& pick) {
  // Calling an empty std::function would throw, so it is tested first.
  if (!pick) return base::unexpected("no pick dialog");
  auto path = pick("Ohmbrook · CA · PEM");
  if (!path || path->empty()) return base::unexpected("no file chosen");
  auto bytes = readPEM(*path);
  if (!bytes) return base::unexpected("not a readable PEM file");
  auto pool = parseCA(*bytes);
  base::wipe(*bytes);
  return pool;
}

}  // namespace ohmbrook::live
