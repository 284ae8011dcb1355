// What both shells start with: the built-in page checked, Desk with the shell's dialogs, the
// workers that serve bridge calls, the context that ends them, and how a stop signal ends it all.
#pragma once

#include <memory>

#include "base/context.h"
#include "base/worker_pool.h"
#include "desktop/desk.h"
#include "desktop/dialogs.h"

namespace ohmbrook::app {

// False, after logging why, when a file the page needs is not built in.
bool builtInFilesPresent();

struct Services {
  explicit Services(desktop::Dialogs dialogs);

  std::unique_ptr<desktop::Desk> desk;
  base::Context root;  // parent of every bridge call; cancelled when the shell ends
  std::shared_ptr<base::WorkerPool> pool;  // shared with the serve shell's routes
};

// SIGINT and SIGTERM end the GTK main loop (taken by GLib, never by a worker thread).
void quitMainLoopOnStopSignals();

// Cancels the calls still running and ends the process with `status`. They have nobody left to
// answer (one may wait on a dialog), and all state is in memory only, so nothing is joined.
[[noreturn]] void endProcess(const Services& services, int status);

}  // namespace ohmbrook::app
