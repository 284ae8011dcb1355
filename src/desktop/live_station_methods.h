#pragma once

#include "desktop/method_table.h"

namespace ohmbrook::desktop {

class Desk;

// Desk.LiveStation, LiveConnect, LiveAccess (the program as a station towards a central system)
// and LiveVirtual (the virtual lab), all on the desk's hub.
void registerLiveStationMethods(MethodTable& table, Desk& desk);

}  // namespace ohmbrook::desktop
