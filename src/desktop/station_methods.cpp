#include "desktop/station_methods.h"

#include "desktop/reference_assets.h"
#include "desktop/station_advice.h"
#include "desktop/station_catalog.h"

namespace ohmbrook::desktop {

void registerStationMethods(MethodTable& table) {
  // The texts go out as built in: the row index the page gets back is the record's identity.
  table.add("StationCatalog", []() -> base::Expected<std::string> { return std::string(builtInCatalogText()); });
  table.add("VehicleStudies", []() -> base::Expected<std::string> { return std::string(builtInStudiesText()); });
  table.add("StationAdvice", [](std::int64_t index, std::string firmware, std::int64_t flags) {
    return stationAdvice(builtInCatalog(), index, firmware, flags);
  });
  table.add("StationPairAdvice", [](std::int64_t index, std::string firmware, std::int64_t flags) {
    return stationPairAdvice(builtInCatalog(), index, firmware, flags);
  });
}

}  // namespace ohmbrook::desktop
