// `ohmbrook --self-check PNG`: once the page has loaded, the page itself checks its mode, a Desk
// call through its bridge and its painted list rows; then the window saves a snapshot to PNG,
// tries to shrink below its minimum size, prints a one-line JSON report and closes.
#pragma once

#include <string>

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "base/json.h"

namespace ohmbrook::app {

// What the page's half of the check answered, as the start of the report. `held` when the
// page is in desktop mode, Desk answered [5,1,1,3,300] and list rows were painted; text that
// is no JSON object becomes {"error": reason}.
struct PageReport {
  base::Json report;
  bool held = false;
};
PageReport readPageReport(const char* text);

// Sets `exitCode` to 0 when everything held, else 1, before the window is destroyed.
void startSelfCheck(GtkWindow* window, WebKitWebView* view, std::string snapshotPath, int& exitCode);

}  // namespace ohmbrook::app
