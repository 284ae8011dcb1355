// The dialog functions that start-up injects into Desk; an empty one means "not available".
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "base/expected.h"

namespace ohmbrook::desktop {

// Whether the document was saved (false: the user cancelled), or why it could not be.
using Saved = base::Expected<bool>;

// Takes the complete bytes of a document and puts them where the user says.
using SaveDialog = std::function<Saved(std::string_view bytes)>;

// The chosen path (empty: the user cancelled), or the dialog's error.
using Chosen = base::Expected<std::string>;

// The identity chooser has a fixed title; the titled chooser takes its caller's title.
using IdentityDialog = std::function<Chosen()>;
using OpenDialog = std::function<Chosen(const std::string& title)>;

struct Dialogs {
  SaveDialog save;     // PDF reports
  SaveDialog summary;  // JSON documents
  SaveDialog pem;      // PEM files
  SaveDialog raw;      // raw captures
  IdentityDialog chooseIdentity;
  OpenDialog pick;
};

}  // namespace ohmbrook::desktop
