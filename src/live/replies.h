// The built-in central system: fixed, harmless replies to a station's requests.
#pragma once

#include <optional>
#include <string>

#include "live/frame.h"

namespace ohmbrook::live {

// An OCPP 2.1 CALLRESULTERROR: [5, id, code, description, details].
bool resultError(const Frame& frame, const std::string& protocol);

struct CentralAnswer {
  std::optional<Frame> reply;  // a CALLRESULT or the "not supported" CALLERROR
  std::string endReason;       // set instead when the request ends the connection
};

// The answer to a CALL on `protocol`; `currentTime` is RFC 3339 with whole seconds.
CentralAnswer centralReply(const std::string& protocol, const Frame& request, const std::string& currentTime);

}  // namespace ohmbrook::live
