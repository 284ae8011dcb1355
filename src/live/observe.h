// Run health from the station's requests, and the Plug & Charge contract check.
#pragma once

#include <string>
#include <string_view>

#include "base/json.h"
#include "base/rfc3339.h"
#include "live/run_record.h"
#include "live/frame.h"

namespace ohmbrook::live {

// Called under the hub's lock for every recorded frame from the station side.
void observe(RunRecord& record, const Frame& frame, std::string_view kind, base::Nanos time);

// One of "No contract certificate", "Invalid certificate", "Expired certificate",
// "Certificate not yet valid", "Identity matches, trust unchecked", "eMAID mismatch".
std::string contractCheck(const base::Json& payload, const base::Json& idToken, base::Nanos time);

}  // namespace ohmbrook::live
