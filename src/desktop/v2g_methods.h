#pragma once

#include "desktop/method_table.h"

namespace ohmbrook::desktop {

// Desk.DINStreams, Desk.DINStream and Desk.VehicleDemand: packet captures as Base64 text.
void registerV2gMethods(MethodTable& table);

}  // namespace ohmbrook::desktop
