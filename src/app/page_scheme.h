// The built-in files of the window, served to its web view from their own URI scheme.
#pragma once

#include <webkit2/webkit2.h>

namespace ohmbrook::app {

// Where the window opens: the page index in desktop mode.
inline constexpr const char* kWindowStartAddress = "ohmbrook://app/?desktop=1";

// Registers the scheme on `context`: the page's files at the root, the window's bridge script
// at kBridgePath, each with the page's content security policy.
void servePageScheme(WebKitWebContext* context);

}  // namespace ohmbrook::app
