#pragma once

#include "desktop/dialogs.h"
#include "desktop/method_table.h"

namespace ohmbrook::desktop {

// The title of the dialog that picks one file of a vehicle-side recording.
inline constexpr const char* kVehiclePickTitle = "V2G · DC";

// Desk.DINStreams, Desk.DINStream and Desk.VehicleDemand: packet captures as Base64 text.
// Desk.V2GMessage(capture, conversation, packet): one message of a DIN conversation as its
// readable tree (v2g/message_tree.h).
// Desk.VehicleOpen: one file the user picks, as {"name","size","data"} (Base64; empty when the
// file is over the capture limit, so the page can say so without reading it), or null.
void registerV2gMethods(MethodTable& table, OpenDialog pick);

}  // namespace ohmbrook::desktop
