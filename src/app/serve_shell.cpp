#include "app/serve_shell.h"

#include <atomic>
#include <csignal>
#include <thread>
#include <cstdio>
#include <memory>

#include <glib-unix.h>
#include <gtk/gtk.h>
#include <spawn.h>
#include <sys/wait.h>

#include "app/gtk_dialogs.h"
#include "app/headless_dialogs.h"
#include "app/serve_guard.h"
#include "app/start_up.h"
#include "app/static_files.h"
#include "base/context.h"
#include "base/encoding.h"
#include "base/log.h"
#include "desktop/bridge_protocol.h"
#include "net/http_server.h"

extern char** environ;

namespace ohmbrook::app {
namespace {

net::HttpResponse plain(int status, std::string text) {
  return {status, {{"Content-Type", "text/plain; charset=utf-8"}, {"Cache-Control", "no-store"}}, text + "\n"};
}

net::HttpResponse fileResponse(std::string_view bytes, const std::string& type, bool head) {
  return {200,
          {{"Content-Type", type},
           {"Content-Security-Policy", std::string(kContentSecurityPolicy)},
           {"X-Content-Type-Options", "nosniff"},
           {"X-Frame-Options", "DENY"},
           {"Referrer-Policy", "no-referrer"},
           {"Cache-Control", "no-cache"}},
          head ? std::string() : std::string(bytes)};
}


void openInBrowser(const std::string& address) {
  // No shell: the address is one argument of xdg-open.
  const char* argv[] = {"xdg-open", address.c_str(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0) {
    base::logError("could not start xdg-open");
    return;
  }
  std::thread([pid] {
    int status = 0;
    waitpid(pid, &status, 0);
  }).detach();
}

}  // namespace

int runServeShell(const Options& options) {
  if (!builtInFilesPresent()) return 1;
  // Signals are taken by sigwait or by the GTK loop, never by a worker thread.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);

  bool useGtk = !options.headlessDialogs() && displayAvailable() && gtk_init_check(nullptr, nullptr);
  if (!useGtk) pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  Services services(useGtk ? gtkDialogs(nullptr) : headlessDialogs(options.saveDir, options.picks));
  auto& desk = services.desk;
  auto& root = services.root;
  auto& pool = services.pool;
  std::unique_ptr<ServeGuard> guardOwner;
  std::atomic<const ServeGuard*> guardSet{nullptr};  // set once the port is known

  net::HttpHandler handler = [&](net::HttpRequest request, net::HttpResponder respond) {
    const ServeGuard* guard = guardSet.load();
    if (!guard || !guard->sameSite(request)) return respond(plain(403, "forbidden"));
    std::string_view path = std::string_view(request.target).substr(0, request.target.find('?'));
    if (path == "/bridge") {
      if (request.method != "POST") return respond(plain(405, "method not allowed"));
      if (!guard->tokenMatches(request)) return respond(plain(403, "forbidden"));
      pool->post([&desk, &root, body = std::move(request.body), respond] {
        desktop::BridgeAnswer answer = desktop::answerBridge(*desk, root, body);
        respond({answer.wellFormed ? 200 : 400,
                 {{"Content-Type", "application/json"}, {"Cache-Control", "no-store"}},
                 answer.json});
      });
      return;
    }
    if (request.method != "GET" && request.method != "HEAD") return respond(plain(405, "method not allowed"));
    bool head = request.method == "HEAD";
    auto file = findPageFile(request.target, serveBridgeScript());
    if (!file) return respond(plain(404, "not found"));
    respond(fileResponse(file->bytes, file->contentType, head));
  };

  std::unique_ptr<net::HttpServer> server;
  try {
    net::HttpServerOptions serverOptions;
    serverOptions.port = options.port;
    serverOptions.threads = 4;
    server = std::make_unique<net::HttpServer>(serverOptions, handler);
  } catch (const std::exception& e) {
    base::logError(e.what());
    return 1;
  }
  guardOwner = std::make_unique<ServeGuard>(server->port(), base::hexEncode(base::randomBytes(16)));
  guardSet = guardOwner.get();
  std::printf("%s\n", guardOwner->address().c_str());
  std::fflush(stdout);
  if (options.open) openInBrowser(guardOwner->address());

  if (useGtk) {
    quitMainLoopOnStopSignals();
    gtk_main();
  } else {
    int signal = 0;
    sigwait(&stopSignals, &signal);
  }
  root.cancel();
  server->stop();
  // Calls still waiting (on a dialog, say) have nobody left to answer; state is in memory only.
  std::fflush(nullptr);
  std::_Exit(0);
}

}  // namespace ohmbrook::app
