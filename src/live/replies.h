// The built-in central system: fixed, harmless replies to a station's requests.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/expected.h"
#include "live/frame.h"
#include "live/limits.h"

namespace ohmbrook::live {

// An OCPP 2.1 CALLRESULTERROR: [5, id, code, description, details].
bool resultError(const Frame& frame, const std::string& protocol);

// The answer to a CALL on `protocol` (a CALLRESULT or the "not supported" CALLERROR), or the
// reason the request ends the connection. `currentTime` is RFC 3339 with whole seconds; the boot
// reply asks for heartbeats every `interval` seconds.
base::Expected<Frame> centralReply(const std::string& protocol, const Frame& request, const std::string& currentTime,
                                   std::int64_t interval = bootInterval);

}  // namespace ohmbrook::live
