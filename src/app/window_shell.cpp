/*
 * Shows the page in a GTK window and runs the main loop until the window is destroyed or a stop
 * signal arrives. The page scheme, the bridge and the self-check's load handler are all set up
 * before the load starts, so the page finds them ready. The function leaves through endProcess
 * once the loop has ended.
 */
#include "app/window_shell.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "app/gtk_dialogs.h"
#include "app/page_scheme.h"
#include "app/self_check.h"
#include "app/start_up.h"
#include "app/window_bridge.h"
#include "base/log.h"

namespace ohmbrook::app {
namespace {

void onTitle(WebKitWebView* view, GParamSpec*, gpointer window) {
  const char* title = webkit_web_view_get_title(view);
  // A page without a title leaves the window's current one in place.
  if (title && *title) gtk_window_set_title(GTK_WINDOW(window), title);
}

GtkWindow* newWindow() {
  GtkWindow* window = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
  gtk_window_set_title(window, "Ohmbrook");
  gtk_window_set_default_size(window, kWindowWidth, kWindowHeight);
  GdkGeometry minimum{};
  minimum.min_width = kWindowMinimumWidth;
  minimum.min_height = kWindowMinimumHeight;
  // The flag says that only the minimum fields are filled in; the other fields are ignored.
  gtk_window_set_geometry_hints(window, nullptr, &minimum, GDK_HINT_MIN_SIZE);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  return window;
}

}  // namespace

int runWindowShell(const Options& options) {
  if (!builtInFilesPresent()) return 1;
  // The desktop matches the window to its launcher entry by this name (WM_CLASS, Wayland app id).
  g_set_prgname(OHMBROOK_APP_ID);
  if (!gtk_init_check(nullptr, nullptr)) {
    base::logError("cannot open the window: no usable display");
    return 1;
  }
  GtkWindow* window = newWindow();
  Services services(gtkDialogs(window));
  quitMainLoopOnStopSignals();

  servePageScheme(webkit_web_context_get_default());
  WebKitUserContentManager* content = webkit_user_content_manager_new();
  connectWindowBridge(content, services);
  WebKitWebView* view = WEBKIT_WEB_VIEW(webkit_web_view_new_with_user_content_manager(content));
  g_signal_connect(view, "notify::title", G_CALLBACK(onTitle), window);

  // Stays 0 unless the self-check changes it through the reference it keeps, which is valid
  // because this frame lasts until the process ends.
  int exitCode = 0;
  if (!options.selfCheck.empty()) startSelfCheck(window, view, options.selfCheck, exitCode);
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
  webkit_web_view_load_uri(view, kWindowStartAddress);
  gtk_widget_show_all(GTK_WIDGET(window));
  gtk_main();
  endProcess(services, exitCode);
}

}  // namespace ohmbrook::app
