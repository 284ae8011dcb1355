/*
 * Splits PEM text into blocks with OpenSSL, decodes a block's bytes as X.509 and checks validity
 * dates. nextPemBlock shortens the caller's view on each success, so repeated calls walk through a
 * bundle.
 */
#include "live/pem.h"

#include <climits>

#include <openssl/bio.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include "base/encoding.h"

namespace ohmbrook::live {

std::optional<PemBlock> nextPemBlock(std::string_view& rest) {
  // A negative length would make OpenSSL measure the text up to a zero byte.
  if (rest.size() > static_cast<std::size_t>(INT_MAX)) return std::nullopt;
  BIO* bio = BIO_new_mem_buf(rest.data(), static_cast<int>(rest.size()));
  if (!bio) return std::nullopt;
  char* name = nullptr;
  char* header = nullptr;
  unsigned char* data = nullptr;
  long length = 0;
  bool ok = PEM_read_bio(bio, &name, &header, &data, &length) == 1;
  std::optional<PemBlock> block;
  if (ok) {
    block = PemBlock{name, std::string(reinterpret_cast<char*>(data), static_cast<std::size_t>(length))};
    // What the BIO has not consumed becomes the new rest: with 1000 bytes in and 300 pending, 700
    // are dropped. On failure rest stays as it was.
    rest.remove_prefix(rest.size() - static_cast<std::size_t>(BIO_ctrl_pending(bio)));
  }
  OPENSSL_free(name);
  OPENSSL_free(header);
  // Zeroed before release, because the block may hold a private key.
  OPENSSL_clear_free(data, static_cast<std::size_t>(length > 0 ? length : 0));
  BIO_free(bio);
  return block;
}

net::Certificate parseCertificate(const std::string& der) {
  const unsigned char* cursor = reinterpret_cast<const unsigned char*>(der.data());
  X509* certificate = d2i_X509(nullptr, &cursor, static_cast<long>(der.size()));
  if (!certificate) return nullptr;
  net::Certificate owned = net::adoptCertificate(certificate);
  // d2i_X509 moves cursor past what it read, so trailing bytes show up here.
  if (cursor != reinterpret_cast<const unsigned char*>(der.data()) + der.size()) return nullptr;
  return owned;
}

bool validNow(X509* certificate) {
  return X509_cmp_current_time(X509_get0_notBefore(certificate)) <= 0 &&
         X509_cmp_current_time(X509_get0_notAfter(certificate)) > 0;
}

}  // namespace ohmbrook::live
