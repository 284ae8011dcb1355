/*
 * Runs the page's own test inside the real window and turns the outcome into one JSON line and an
 * exit code. startSelfCheck ties a SelfCheck object to the view's load signal and to a timeout.
 * From there each callback starts the next step: load finished, page script, snapshot, resize. The
 * callbacks share that object and run on the GTK main loop, so it needs no lock. Success and
 * failure both end in finish, which destroys the window and thereby ends the loop.
 */
#include "app/self_check.h"

#include <cstdio>

#include <cairo.h>

#include "app/window_shell.h"
#include "base/json.h"

namespace ohmbrook::app {
namespace {

constexpr guint kTimeoutSeconds = 60;  // the whole check, page load included
constexpr guint kShrinkWaitMs = 500;   // for the window manager to answer the resize

// The check itself is a module of the page; it resolves to the report or fails with the reason.
constexpr const char* kCheckScript = R"JS(
const { selfCheck } = await import('/ohmbrook/self-check.js');
const { call } = await import('/ohmbrook/bridge.js');
return JSON.stringify(await selfCheck({ call }));
)JS";

struct SelfCheck {
  GtkWindow* window;
  WebKitWebView* view;
  std::string snapshotPath;
  // Refers to a local variable of runWindowShell, so it may be written only while that function is
  // still in its main loop.
  int& exitCode;
  guint timeout = 0;
  bool started = false;
  bool finished = false;
  // Starts true and is only ever set to false, so a later step that succeeds cannot hide an
  // earlier failure.
  bool held = true;
  base::Json report = base::Json::object();
};

// The first call decides the outcome; a later one, say from a script that answers after the
// timeout, returns at once and prints no second report.
void finish(SelfCheck& check) {
  if (check.finished) return;
  check.finished = true;
  if (check.timeout) g_source_remove(check.timeout);
  std::printf("%s\n", base::writeJson(check.report).c_str());
  std::fflush(stdout);
  check.exitCode = check.held ? 0 : 1;
  // Has to stay last: the window's destroy handler quits the main loop, and the exit code is read
  // right after that.
  gtk_widget_destroy(GTK_WIDGET(check.window));
}

// Adds the reason to what the report already holds, so a failed snapshot still shows the page's
// own results.
void fail(SelfCheck& check, const std::string& why) {
  check.held = false;
  check.report["error"] = why;
  finish(check);
}

// After the snapshot: a window below the minimum is asked for, and the report says what came.
void checkMinimumSize(SelfCheck& check) {
  gtk_window_resize(check.window, 600, 400);
  g_timeout_add(
      kShrinkWaitMs,
      [](gpointer data) -> gboolean {
        auto& shrunk = *static_cast<SelfCheck*>(data);
        // The size is read only now because the resize above is a request that the window manager
        // answers later. A size equal to the minimum passes; one dimension below it fails the
        // check.
        int width = 0, height = 0;
        gtk_window_get_size(shrunk.window, &width, &height);
        shrunk.report["shrunk"] = base::Json::array({width, height});
        if (width < kWindowMinimumWidth || height < kWindowMinimumHeight) shrunk.held = false;
        finish(shrunk);
        return G_SOURCE_REMOVE;
      },
      &check);
}

void onSnapshot(GObject* source, GAsyncResult* result, gpointer data) {
  auto& check = *static_cast<SelfCheck*>(data);
  GError* error = nullptr;
  cairo_surface_t* surface = webkit_web_view_get_snapshot_finish(WEBKIT_WEB_VIEW(source), result, &error);
  // The null test comes first, so a failed snapshot counts as not written and cairo is not called
  // without a surface.
  bool written = surface && cairo_surface_write_to_png(surface, check.snapshotPath.c_str()) == CAIRO_STATUS_SUCCESS;
  if (surface) cairo_surface_destroy(surface);
  if (error) g_error_free(error);
  if (!written) return fail(check, "snapshot not written");
  checkMinimumSize(check);
}

void onCheckScript(GObject* source, GAsyncResult* result, gpointer data) {
  auto& check = *static_cast<SelfCheck*>(data);
  GError* error = nullptr;
  JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, &error);
  if (!value) {
    // The message belongs to the error, so it is copied before the error is freed.
    std::string why = error ? error->message : "no result";
    if (error) g_error_free(error);
    return fail(check, why);
  }
  char* text = jsc_value_to_string(value);
  g_object_unref(value);
  PageReport page = readPageReport(text);
  g_free(text);
  check.report = std::move(page.report);
  if (!page.held) check.held = false;
  if (check.report.contains("error")) return finish(check);
  webkit_web_view_get_snapshot(check.view, WEBKIT_SNAPSHOT_REGION_VISIBLE, WEBKIT_SNAPSHOT_OPTIONS_NONE, nullptr,
                               onSnapshot, &check);
}

void onLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer data) {
  auto& check = *static_cast<SelfCheck*>(data);
  // The signal also reports earlier stages and later loads; `started` keeps the script to one run.
  if (event != WEBKIT_LOAD_FINISHED || check.started) return;
  check.started = true;
  webkit_web_view_call_async_javascript_function(view, kCheckScript, -1, nullptr, nullptr, nullptr, nullptr,
                                                 onCheckScript, &check);
}

}  // namespace

// For example, mode "desktop", stats [5,1,1,3,300] and rows 12 hold; with rows 0 the same report
// is kept, but held is false.
PageReport readPageReport(const char* text) {
  base::Json report;
  try {
    report = base::parseJson(text ? text : "");
  } catch (const base::JsonError& e) {
    return {base::Json::object({{"error", std::string("page report: ") + e.what()}}), false};
  }
  if (!report.is_object()) return {base::Json::object({{"error", "page report is not an object"}}), false};
  // A member the page left out reads as an empty value, so the comparisons below come out false.
  auto member = [&](const char* name) { return report.contains(name) ? report[name] : base::Json(); };
  base::Json rows = member("rows");
  bool held = member("mode") == "desktop" && member("stats") == base::Json::array({5, 1, 1, 3, 300}) &&
              rows.is_number_integer() && rows.get<std::int64_t>() > 0;
  return {std::move(report), held};
}

void startSelfCheck(GtkWindow* window, WebKitWebView* view, std::string snapshotPath, int& exitCode) {
  // One check per process; it lives until the process ends.
  auto* state = new SelfCheck{window, view, std::move(snapshotPath), exitCode};
  g_signal_connect(view, "load-changed", G_CALLBACK(onLoadChanged), state);
  state->timeout = g_timeout_add_seconds(
      kTimeoutSeconds,
      [](gpointer data) -> gboolean {
        auto& check = *static_cast<SelfCheck*>(data);
        // Returning G_SOURCE_REMOVE drops this source already; with the id at zero, finish does
        // not remove it a second time.
        check.timeout = 0;
        fail(check, "timed out");
        return G_SOURCE_REMOVE;
      },
      state);
}

}  // namespace ohmbrook::app
