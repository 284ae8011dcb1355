// Writes a document completely under the chosen name or not at all.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "desktop/dialogs.h"

namespace ohmbrook::desktop {

// What the save dialog is asked to show.
struct SaveRequest {
  std::string proposedName;   // "Ohmbrook-report" + extension
  std::string filterLabel;    // extension without its dot, upper case
  std::string filterPattern;  // "*" + extension
};

// Shows a save dialog: the chosen path, an empty path on cancel, or the dialog's error.
using SaveChooser = std::function<Chosen(const SaveRequest&)>;

SaveRequest saveRequestFor(std::string_view ext);

// `ext` is the extension with its dot. An existing file is replaced only when the
// user confirmed that exact name; a name extended here never replaces anything.
Saved saveDocument(std::string_view bytes, std::string_view ext, const SaveChooser& choose);

// A SaveDialog for one extension over a chooser.
SaveDialog makeSaveDialog(std::string ext, SaveChooser choose);

}  // namespace ohmbrook::desktop
