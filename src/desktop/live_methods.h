#pragma once

#include "desktop/method_table.h"

namespace ohmbrook::desktop {

class Desk;

// Desk.LiveInterfaces, LiveServer, LiveMutualServer, LiveStop, LiveClear, LiveStatus,
// LiveHealth, LiveCapture, LiveExport and LiveFleet, all on the desk's hub.
void registerLiveMethods(MethodTable& table, Desk& desk);

}  // namespace ohmbrook::desktop
