// The lab central system's side of a connection: read a call, answer it, until the station closes.
#pragma once

#include "lab/endpoint.h"
#include "lab/server_rules.h"

namespace ohmbrook::lab {

inline constexpr int maxRequests = 64;

// Returns when the station closes with 1000; throws Failure on anything else.
void serveRequests(Endpoint& server, ServerRules& rules);

}  // namespace ohmbrook::lab
