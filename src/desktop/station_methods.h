#pragma once

#include "desktop/method_table.h"

namespace ohmbrook::desktop {

// Desk.StationCatalog, Desk.StationAdvice, Desk.StationPairAdvice and Desk.VehicleStudies.
void registerStationMethods(MethodTable& table);

}  // namespace ohmbrook::desktop
