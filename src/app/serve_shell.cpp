/*
 * Runs the program as a local HTTP server until a stop signal arrives. The order of the steps
 * matters: the signal mask is set before threads start, the port is bound before the guard is
 * built from it, and the server answers before the address is printed or opened.
 */
#include "app/serve_shell.h"

#include <csignal>
#include <cstdio>
#include <memory>

#include <glib-unix.h>
#include <gtk/gtk.h>

#include "app/gtk_dialogs.h"
#include "app/headless_dialogs.h"
#include "app/redirect_page.h"
#include "app/serve_guard.h"
#include "app/serve_limits.h"
#include "app/serve_routes.h"
#include "app/start_up.h"
#include "app/static_files.h"
#include "base/context.h"
#include "base/encoding.h"
#include "base/log.h"
#include "desktop/bridge_protocol.h"
#include "net/http_server.h"

namespace ohmbrook::app {

int runServeShell(const Options& options) {
  if (!builtInFilesPresent()) return 1;
  // Signals are taken by sigwait or by the GTK loop, never by a worker thread.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);

  bool useGtk = !options.headlessDialogs() && displayAvailable() && gtk_init_check(nullptr, nullptr);
  // New threads inherit this mask, so it must be set before the first one is created; otherwise a
  // signal could end the process instead of reaching sigwait.
  if (!useGtk) pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  Services services(useGtk ? gtkDialogs(nullptr) : headlessDialogs(options.saveDir, options.picks));
  auto bound = net::HttpServer::bind(serveServerOptions(options.port));
  if (!bound) {
    base::logError(bound.error());
    return 1;
  }
  std::unique_ptr<net::HttpServer> server = std::move(bound).value();
  // The port comes from the bound server, so the guard names the one really in use. The 16 random
  // bytes give a token of 32 hex digits.
  ServeGuard guard(server->port(), base::hexEncode(base::randomBytes(16)));
  std::unique_ptr<RedirectPage> redirect;
  if (options.open) {
    // Failure here is only logged, since the printed address still works without the page.
    auto page = RedirectPage::create(guard.address());
    if (page)
      redirect = std::move(page).value();
    else
      base::logError(page.error());
  }
  ServeBridge bridge{[&services](std::string_view request) {
                       return desktop::answerBridge(*services.desk, services.root, request);
                     },
                     services.pool,
                     // The page has the token once it calls: the redirect file has served its turn.
                     [page = redirect.get()] {
                       if (page) page->remove();
                     }};
  server->serve(serveRoutes(guard, std::move(bridge)));
  std::printf("%s\n", guard.address().c_str());
  // Output to a pipe is buffered, so without the flush a reader could wait for the address
  // indefinitely.
  std::fflush(stdout);
  if (redirect) {
    if (auto opened = redirect->open(); !opened) {
      base::logError(opened.error());
      redirect->remove();
    }
  }

  if (useGtk) {
    quitMainLoopOnStopSignals();
    gtk_main();
  } else {
    int signal = 0;
    sigwait(&stopSignals, &signal);
  }
  services.root.cancel();
  server->stop();
  // Removed by hand because endProcess does not return and runs no destructors.
  if (redirect) redirect->remove();
  endProcess(services, 0);
}

}  // namespace ohmbrook::app
