#include "app/window_shell.h"

#include <cstdio>
#include <memory>
#include <string>

#include <cairo.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "app/bridge_call.h"
#include "app/gtk_dialogs.h"
#include "app/static_files.h"
#include "base/context.h"
#include "base/log.h"
#include "base/worker_pool.h"

namespace ohmbrook::app {
namespace {

constexpr const char* kScheme = "ohmbrook";
constexpr const char* kStartAddress = "ohmbrook://app/?desktop=1";

struct Shell {
  GtkWidget* window = nullptr;
  WebKitWebView* view = nullptr;
  std::unique_ptr<desktop::Desk> desk;
  base::Context root;
  std::unique_ptr<base::WorkerPool> pool;
  std::string selfCheck;
  bool checkStarted = false;
  int exitCode = 0;
};

void serveFile(WebKitURISchemeRequest* request, gpointer) {
  std::string path = webkit_uri_scheme_request_get_path(request);
  auto file = findPageFile(path, desktopBridgeScript());
  if (!file) {
    GError* error = g_error_new(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "not found: %s", path.c_str());
    webkit_uri_scheme_request_finish_error(request, error);
    g_error_free(error);
    return;
  }
  std::string_view bytes = file->bytes;
  const std::string& type = file->contentType;
  GInputStream* stream = g_memory_input_stream_new_from_data(bytes.data(), static_cast<gssize>(bytes.size()), nullptr);
  WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, static_cast<gint64>(bytes.size()));
  webkit_uri_scheme_response_set_status(response, 200, nullptr);
  webkit_uri_scheme_response_set_content_type(response, type.c_str());
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(headers, "Content-Security-Policy", std::string(kContentSecurityPolicy).c_str());
  soup_message_headers_append(headers, "Content-Type", type.c_str());
  webkit_uri_scheme_response_set_http_headers(response, headers);
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
  g_object_unref(stream);
}

struct PendingReply {
  WebKitScriptMessageReply* reply;
  JSCContext* context;
  std::string answer;
};

gboolean onBridgeMessage(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply, gpointer data) {
  auto* shell = static_cast<Shell*>(data);
  char* text = jsc_value_to_string(value);
  std::string request = text ? text : "";
  g_free(text);
  auto* pending = new PendingReply{webkit_script_message_reply_ref(reply),
                                   JSC_CONTEXT(g_object_ref(jsc_value_get_context(value))), {}};
  shell->pool->post([shell, pending, request = std::move(request)] {
    pending->answer = answerBridge(*shell->desk, shell->root, request).json;
    g_main_context_invoke(
        nullptr,
        [](gpointer p) -> gboolean {
          auto* done = static_cast<PendingReply*>(p);
          JSCValue* result = jsc_value_new_string(done->context, done->answer.c_str());
          webkit_script_message_reply_return_value(done->reply, result);
          g_object_unref(result);
          webkit_script_message_reply_unref(done->reply);
          g_object_unref(done->context);
          delete done;
          return G_SOURCE_REMOVE;
        },
        pending);
  });
  return TRUE;
}

void onTitle(WebKitWebView* view, GParamSpec*, gpointer data) {
  const char* title = webkit_web_view_get_title(view);
  if (title && *title) gtk_window_set_title(GTK_WINDOW(static_cast<Shell*>(data)->window), title);
}

// The self-check asks the page which mode it is in and calls Desk through the page's bridge.
constexpr const char* kSelfCheckScript = R"JS(
for (let i = 0; i < 200 && !document.documentElement.dataset.mode; i++) await new Promise(r => setTimeout(r, 50));
const bridge = await import('/ohmbrook/bridge.js');
const stats = await bridge.call('Desk.FirmwareStats', [-1, -2, 100, 200, 300], 1);
await new Promise(r => setTimeout(r, 300));
return JSON.stringify({ mode: document.documentElement.dataset.mode, title: document.title, stats });
)JS";

void finishSelfCheck(Shell* shell, const std::string& report, bool ok) {
  std::printf("%s\n", report.c_str());
  std::fflush(stdout);
  shell->exitCode = ok ? 0 : 1;
  gtk_widget_destroy(shell->window);
}

// After the snapshot the check asks for a window below the minimum and reports what it got.
void checkMinimumSize(Shell* shell, std::string report, bool ok) {
  gtk_window_resize(GTK_WINDOW(shell->window), 600, 400);
  struct Pending {
    Shell* shell;
    std::string report;
    bool ok;
  };
  g_timeout_add(
      500,
      [](gpointer data) -> gboolean {
        std::unique_ptr<Pending> p(static_cast<Pending*>(data));
        int width = 0, height = 0;
        gtk_window_get_size(GTK_WINDOW(p->shell->window), &width, &height);
        std::string withSize = p->report;
        if (!withSize.empty() && withSize.back() == '}') {
          withSize.pop_back();
          withSize += ",\"shrunk\":[" + std::to_string(width) + "," + std::to_string(height) + "]}";
        }
        finishSelfCheck(p->shell, withSize, p->ok && width >= 980 && height >= 640);
        return G_SOURCE_REMOVE;
      },
      new Pending{shell, std::move(report), ok});
}

void onSnapshot(GObject* source, GAsyncResult* result, gpointer data) {
  auto* shell = static_cast<Shell*>(data);
  auto* report = static_cast<std::string*>(g_object_get_data(source, "ohmbrook-report"));
  GError* error = nullptr;
  cairo_surface_t* surface = webkit_web_view_get_snapshot_finish(WEBKIT_WEB_VIEW(source), result, &error);
  bool ok = surface && cairo_surface_write_to_png(surface, shell->selfCheck.c_str()) == CAIRO_STATUS_SUCCESS;
  if (surface) cairo_surface_destroy(surface);
  if (error) g_error_free(error);
  bool pageOk = report && report->find("\"mode\":\"desktop\"") != std::string::npos &&
                report->find("\"stats\":[5,1,1,3,300]") != std::string::npos;
  checkMinimumSize(shell, report ? *report : "{}", ok && pageOk);
}

void onCheckScript(GObject* source, GAsyncResult* result, gpointer data) {
  auto* shell = static_cast<Shell*>(data);
  GError* error = nullptr;
  JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, &error);
  if (!value) {
    std::string why = error ? error->message : "no result";
    if (error) g_error_free(error);
    return finishSelfCheck(shell, "{\"error\":\"" + why + "\"}", false);
  }
  char* text = jsc_value_to_string(value);
  auto* report = new std::string(text ? text : "");
  g_free(text);
  g_object_unref(value);
  g_object_set_data_full(source, "ohmbrook-report", report, [](gpointer p) { delete static_cast<std::string*>(p); });
  webkit_web_view_get_snapshot(shell->view, WEBKIT_SNAPSHOT_REGION_VISIBLE, WEBKIT_SNAPSHOT_OPTIONS_NONE, nullptr,
                               onSnapshot, shell);
}

void onLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer data) {
  auto* shell = static_cast<Shell*>(data);
  if (event != WEBKIT_LOAD_FINISHED || shell->selfCheck.empty() || shell->checkStarted) return;
  shell->checkStarted = true;
  webkit_web_view_call_async_javascript_function(view, kSelfCheckScript, -1, nullptr, nullptr, nullptr, nullptr,
                                                 onCheckScript, shell);
}

}  // namespace

int runWindowShell(const Options& options) {
  if (!uiComplete()) {
    base::logError("built-in interface files are missing");
    return 1;
  }
  // The desktop matches the window to its launcher entry by this name (WM_CLASS, Wayland app id).
  g_set_prgname(OHMBROOK_APP_ID);
  if (!gtk_init_check(nullptr, nullptr)) {
    base::logError("cannot open the window: no usable display");
    return 1;
  }
  Shell shell;
  shell.selfCheck = options.selfCheck;
  shell.pool = std::make_unique<base::WorkerPool>(16);

  shell.window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  GtkWindow* window = GTK_WINDOW(shell.window);
  gtk_window_set_title(window, "Ohmbrook");
  gtk_window_set_default_size(window, 1320, 840);
  GdkGeometry minimum{};
  minimum.min_width = 980;
  minimum.min_height = 640;
  gtk_window_set_geometry_hints(window, nullptr, &minimum, GDK_HINT_MIN_SIZE);
  g_signal_connect(shell.window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);

  shell.desk = desktop::newDesk(gtkDialogs(window));

  WebKitWebContext* context = webkit_web_context_get_default();
  webkit_web_context_register_uri_scheme(context, kScheme, serveFile, nullptr, nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, kScheme);
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, kScheme);

  WebKitUserContentManager* content = webkit_user_content_manager_new();
  webkit_user_content_manager_register_script_message_handler_with_reply(content, "ohmbrook", nullptr);
  g_signal_connect(content, "script-message-with-reply-received::ohmbrook", G_CALLBACK(onBridgeMessage), &shell);

  shell.view = WEBKIT_WEB_VIEW(webkit_web_view_new_with_user_content_manager(content));
  g_signal_connect(shell.view, "notify::title", G_CALLBACK(onTitle), &shell);
  g_signal_connect(shell.view, "load-changed", G_CALLBACK(onLoadChanged), &shell);
  if (!shell.selfCheck.empty()) {
    g_timeout_add_seconds(
        60,
        [](gpointer data) -> gboolean {
          finishSelfCheck(static_cast<Shell*>(data), "{\"error\":\"timed out\"}", false);
          return G_SOURCE_REMOVE;
        },
        &shell);
  }
  gtk_container_add(GTK_CONTAINER(shell.window), GTK_WIDGET(shell.view));
  webkit_web_view_load_uri(shell.view, kStartAddress);
  gtk_widget_show_all(shell.window);
  gtk_main();

  shell.root.cancel();
  // Bridge calls still running have no window to answer; all state is in memory only.
  std::fflush(nullptr);
  std::_Exit(shell.exitCode);
}

}  // namespace ohmbrook::app
