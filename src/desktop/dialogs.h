// The dialog functions that start-up injects into Desk; an empty one means "not available".
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace ohmbrook::desktop {

struct SaveOutcome {
  bool saved = false;  // false without error: the user cancelled
  std::string error;
};

// Takes the complete bytes of a document and puts them where the user says.
using SaveDialog = std::function<SaveOutcome(std::string_view bytes)>;

struct OpenOutcome {
  std::string path;  // empty without error: the user cancelled
  std::string error;
};

// The identity chooser has a fixed title; the titled chooser takes its caller's title.
using IdentityDialog = std::function<OpenOutcome()>;
using OpenDialog = std::function<OpenOutcome(const std::string& title)>;

struct Dialogs {
  SaveDialog save;     // PDF reports
  SaveDialog summary;  // JSON documents
  SaveDialog pem;      // PEM files
  SaveDialog raw;      // raw captures
  IdentityDialog chooseIdentity;
  OpenDialog pick;
};

}  // namespace ohmbrook::desktop
