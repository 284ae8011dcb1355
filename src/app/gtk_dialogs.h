// Native GTK file choosers, shown on the interface thread for callers on any thread.
#pragma once

#include <gtk/gtk.h>

#include "desktop/dialogs.h"

namespace ohmbrook::app {

// `parent` may be null (serve shell with a display).
desktop::Dialogs gtkDialogs(GtkWindow* parent);

}  // namespace ohmbrook::app
