// The Ohmbrook window: a WebKitGTK view of the built-in page with the Desk bridge.
#pragma once

#include "app/options.h"

namespace ohmbrook::app {

// Runs until the window closes. With `options.selfCheck` it checks page and bridge,
// writes a snapshot there and exits by itself.
int runWindowShell(const Options& options);

}  // namespace ohmbrook::app
