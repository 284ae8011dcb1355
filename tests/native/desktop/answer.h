// A reply seen as two fields, so a test can compare either one with what it expects.
#pragma once

#include <string>

#include "desktop/bridge_protocol.h"

namespace ohmbrook::desktop {

struct Answer {
  base::Json result;
  std::string error;  // empty on success
};

inline Answer seen(const Reply& reply) {
  if (reply.ok()) return {reply.value(), ""};
  return {nullptr, reply.error()};
}

}  // namespace ohmbrook::desktop
