// Name lookup that keeps to a deadline and a context.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/context.h"
#include "base/expected.h"
#include "net/error.h"
#include "net/websocket.h"

namespace ohmbrook::net {

// The numeric addresses of `host`, or why there are none.
using Addresses = base::Expected<std::vector<std::string>, Error>;
using Lookup = std::function<Addresses(const std::string& host)>;

// The system's resolver (getaddrinfo), which blocks until it has an answer.
Addresses systemLookup(const std::string& host);

// A numeric host is its own answer. A name is looked up on a thread of its own, because the
// system's lookup cannot be interrupted: when the deadline passes or the context ends first, the
// caller gets ErrorKind::timeout or ErrorKind::cancelled at once and the lookup finishes alone.
Addresses resolveHost(const base::Context& context, Clock::time_point deadline, const std::string& host,
                      const Lookup& lookup = systemLookup);

}  // namespace ohmbrook::net
