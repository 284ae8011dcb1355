/*
 * Shows native GTK choosers and hands the result back to the calling thread as a path, an empty
 * string for a cancelled dialog, or an error. The functions in the returned Dialogs all go through
 * runChooser, which does its GTK work inside onMainThread and blocks the caller until the user has
 * answered. They keep the plain parent pointer, so a non-null parent must outlive them.
 */
#include "app/gtk_dialogs.h"

#include <functional>
#include <future>

#include "app/headless_dialogs.h"
#include "desktop/save_document.h"

namespace ohmbrook::app {
namespace {

// Runs `job` on the GTK main loop and waits for it.
void onMainThread(const std::function<void()>& job) {
  // A caller that already owns the default context, such as a handler run by the main loop, needs
  // no hand-over.
  if (g_main_context_is_owner(g_main_context_default())) {
    job();
    return;
  }
  // Lives on the waiting caller's stack and points at its job, so this function must not return
  // before the callback has fulfilled the promise.
  struct Call {
    const std::function<void()>* job;
    std::promise<void> done;
  } call{&job, {}};
  g_main_context_invoke(
      nullptr,
      [](gpointer data) -> gboolean {
        auto* c = static_cast<Call*>(data);
        (*c->job)();
        c->done.set_value();
        // One run only: a source that stayed would call a job whose stack frame is gone.
        return G_SOURCE_REMOVE;
      },
      &call);
  call.done.get_future().wait();
}

desktop::Chosen runChooser(GtkWindow* parent, GtkFileChooserAction action, const char* title,
                           const std::string& currentName, const char* filterLabel, const char* pattern) {
  desktop::Chosen outcome = std::string();  // cancelled unless a file is chosen
  // Capturing by reference works because onMainThread returns only after the job has finished.
  onMainThread([&] {
    GtkFileChooserNative* dialog = gtk_file_chooser_native_new(title, parent, action, nullptr, nullptr);
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
    gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog), TRUE);
    gtk_file_chooser_set_local_only(chooser, TRUE);
    gtk_file_chooser_set_create_folders(chooser, TRUE);
    gtk_file_chooser_set_select_multiple(chooser, FALSE);
    if (action == GTK_FILE_CHOOSER_ACTION_SAVE) {
      gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
      gtk_file_chooser_set_current_name(chooser, currentName.c_str());
    }
    // The pattern is read only together with a label, so pick can pass null for both and show
    // files of every kind.
    if (filterLabel) {
      GtkFileFilter* filter = gtk_file_filter_new();
      gtk_file_filter_set_name(filter, filterLabel);
      gtk_file_filter_add_pattern(filter, pattern);
      gtk_file_chooser_add_filter(chooser, filter);
    }
    // Runs a nested main loop until the user answers, so other main loop events are still handled
    // meanwhile.
    if (gtk_native_dialog_run(GTK_NATIVE_DIALOG(dialog)) == GTK_RESPONSE_ACCEPT) {
      if (char* path = gtk_file_chooser_get_filename(chooser)) {
        outcome = std::string(path);
        g_free(path);
      } else {
        outcome = base::unexpected("the chosen file is not a local file");
      }
    }
    // A native chooser has no parent container that owns it; this reference is the caller's to
    // drop, whatever the answer was.
    g_object_unref(dialog);
  });
  return outcome;
}

}  // namespace

desktop::Dialogs gtkDialogs(GtkWindow* parent) {
  desktop::Dialogs dialogs;
  dialogs.chooseIdentity = [parent] {
    return runChooser(parent, GTK_FILE_CHOOSER_ACTION_OPEN, "Ohmbrook · mTLS · PEM", "", "PEM", "*.pem");
  };
  dialogs.pick = [parent](const std::string& title) {
    return runChooser(parent, GTK_FILE_CHOOSER_ACTION_OPEN, title.c_str(), "", nullptr, nullptr);
  };
  desktop::SaveChooser choose = [parent](const desktop::SaveRequest& r) {
    return runChooser(parent, GTK_FILE_CHOOSER_ACTION_SAVE, nullptr, r.proposedName, r.filterLabel.c_str(),
                      r.filterPattern.c_str());
  };
  return withSaveChooser(std::move(dialogs), choose);
}

}  // namespace ohmbrook::app
