// Local guidance for a catalogue record: fixed checks chosen by the record, the entered firmware
// and what the capture or the vehicle study showed. Nothing here leaves the machine.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/expected.h"
#include "desktop/station_catalog.h"

namespace ohmbrook::desktop {

// Capture events, bits 0 to 4: TLS trouble, refused password, declined boot, declined
// authorisation, rejected charging profile.
base::Expected<std::vector<std::string>> stationAdvice(const std::vector<CatalogRow>& rows, std::int64_t index,
                                                       const std::string& firmware, std::int64_t flags);

// Vehicle-study pair flags, bits 0 to 5: other power type, discharging test, peak above the
// rating, offered limits, state of charge, no imported power series.
base::Expected<std::vector<std::string>> stationPairAdvice(const std::vector<CatalogRow>& rows, std::int64_t index,
                                                           const std::string& firmware, std::int64_t flags);

}  // namespace ohmbrook::desktop
