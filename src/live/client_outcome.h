// What a failed dial of the program's own station means to the user, and whether it is worth
// another attempt.
#pragma once

#include <cstddef>
#include <string>

#include "net/error.h"

namespace ohmbrook::live {

struct AttemptEnd {
  std::string reason;  // the run's end reason
  bool retry = false;  // reconnecting may try again
};

// `attempt` counts from 0; `identity`: the station presented a client certificate.
AttemptEnd dialOutcome(const net::Error& error, std::size_t attempt, bool identity);

}  // namespace ohmbrook::live
