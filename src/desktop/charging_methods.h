#pragma once

#include "desktop/dialogs.h"
#include "desktop/method_table.h"

namespace ohmbrook::desktop {

// The chooser's title when the page asks for a phase CSV.
inline constexpr const char* kPhasePickTitle = "AC · RMS CSV";

// Desk.InspectLimits, Desk.PhaseTrace and Desk.PhaseOpen (a phase CSV through the open dialog).
void registerChargingMethods(MethodTable& table, OpenDialog pick);

}  // namespace ohmbrook::desktop
