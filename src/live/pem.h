// PEM blocks read one at a time from text.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "net/tls.h"

namespace ohmbrook::live {

struct PemBlock {
  std::string type;
  std::string der;  // wipe when it held a key
};

// The next block of `rest`, which then starts after it; nothing when no block decodes.
std::optional<PemBlock> nextPemBlock(std::string_view& rest);

// The block's content as one X.509 certificate with nothing after it.
net::Certificate parseCertificate(const std::string& der);

// Valid at this moment: not before its start and before its end.
bool validNow(X509* certificate);

}  // namespace ohmbrook::live
