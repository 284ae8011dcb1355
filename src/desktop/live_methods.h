#pragma once

#include "base/expected.h"
#include "desktop/method_table.h"
#include "net/tls.h"

namespace ohmbrook::desktop {

class Desk;

// Desk.LiveInterfaces, LiveServer, LiveMutualServer, LiveStop, LiveClear, LiveStatus,
// LiveHealth, LiveCapture, LiveExport and LiveFleet, all on the desk's hub.
void registerLiveMethods(MethodTable& table, Desk& desk);

// A CA bundle the user picks with the desk's pick dialog; an error when none is chosen or usable.
base::Expected<net::TrustPool> pickCA(const Desk& desk);

}  // namespace ohmbrook::desktop
