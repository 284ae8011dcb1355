#pragma once

#include "desktop/method_table.h"

namespace ohmbrook::desktop {

// Desk.EnergyAudit and Desk.FirmwareStats.
void registerEnergyMethods(MethodTable& table);

}  // namespace ohmbrook::desktop
