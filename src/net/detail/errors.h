// Sorting transport failures into ErrorKind.
#pragma once

#include <openssl/types.h>

#include "net/detail/bounded_operation.h"
#include "net/error.h"

namespace ohmbrook::net {

// `ssl` (may be null) tells certificate failures apart; `closeCode` is the peer's close status.
Error classify(const Completion& completion, const base::Context& context, SSL* ssl, int closeCode = 0);

}  // namespace ohmbrook::net
