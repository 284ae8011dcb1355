// The lab central system's side of a connection: read a call, answer it, until the station closes.
#pragma once

#include "lab/endpoint.h"
#include "lab/server_rules.h"

namespace ohmbrook::lab {

// Succeeds when the station closes with 1000; anything else is the loop's error.
base::Expected<void, Error> serveRequests(Endpoint& server, ServerRules& rules);

}  // namespace ohmbrook::lab
