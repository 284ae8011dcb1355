/*
 * Wipes through OpenSSL's cleanse, and clears a string only afterwards, while its size still spans
 * the secret.
 */
#include "base/wipe.h"

#include <openssl/crypto.h>

namespace ohmbrook::base {

void wipeBytes(void* data, std::size_t size) {
  if (data && size) OPENSSL_cleanse(data, size);
}

void wipe(std::string& secret) {
  wipeBytes(secret.data(), secret.size());
  secret.clear();
}

}  // namespace ohmbrook::base
