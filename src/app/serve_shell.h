// The interface for a local browser: files and the bridge over HTTP on 127.0.0.1.
#pragma once

#include "app/options.h"

namespace ohmbrook::app {

// Prints the address as the first line of standard output and serves until SIGINT or SIGTERM.
int runServeShell(const Options& options);

}  // namespace ohmbrook::app
