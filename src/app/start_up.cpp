/*
 * Holds the steps both shells share at start and end, from checking the built-in files to the exit
 * that skips all cleanup.
 */
#include "app/start_up.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include <glib-unix.h>
#include <gtk/gtk.h>

#include "app/static_files.h"
#include "base/log.h"
#include "desktop/limits.h"

namespace ohmbrook::app {

bool builtInFilesPresent() {
  if (uiComplete()) return true;
  base::logError("built-in interface files are missing");
  return false;
}

Services::Services(desktop::Dialogs dialogs)
    : desk(desktop::newDesk(std::move(dialogs))), pool(std::make_shared<base::WorkerPool>(desktop::kBridgeWorkers)) {}

void quitMainLoopOnStopSignals() {
  auto quit = [](gpointer) -> gboolean {
    gtk_main_quit();
    return G_SOURCE_REMOVE;
  };
  g_unix_signal_add(SIGINT, quit, nullptr);
  g_unix_signal_add(SIGTERM, quit, nullptr);
}

void endProcess(const Services& services, int status) {
  services.root.cancel();
  // _Exit runs no destructors or exit handlers and need not flush streams, so buffered output is
  // written out here first.
  std::fflush(nullptr);
  std::_Exit(status);
}

}  // namespace ohmbrook::app
