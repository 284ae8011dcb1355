// The Ohmbrook window: a WebKitGTK view of the built-in page with the Desk bridge.
#pragma once

#include "app/options.h"

namespace ohmbrook::app {

inline constexpr int kWindowWidth = 1320;
inline constexpr int kWindowHeight = 840;
inline constexpr int kWindowMinimumWidth = 980;
inline constexpr int kWindowMinimumHeight = 640;

// Runs until the window closes. With `options.selfCheck` it checks page and bridge,
// writes a snapshot there and exits by itself.
int runWindowShell(const Options& options);

}  // namespace ohmbrook::app
