// The program's own station answering its central system: configuration queries, and a
// refusal for everything else.
#pragma once

#include <cstdint>
#include <string>

#include "live/frame.h"

namespace ohmbrook::live {

// The reply to a central system's CALL [2, id, action, payload] on `protocol`.
Frame stationReply(const std::string& protocol, const Frame& request, std::int64_t heartbeatSeconds);

}  // namespace ohmbrook::live
