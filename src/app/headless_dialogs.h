// Dialogs answered from the command line, for machines without a display and for tests.
#pragma once

#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "desktop/dialogs.h"
#include "desktop/save_document.h"

namespace ohmbrook::app {

// Saves go to `saveDir` under the proposed name (none: cancelled); open dialogs take
// the next of `picks` (none left: cancelled).
desktop::Dialogs headlessDialogs(std::string saveDir, std::vector<std::string> picks);

// Save dialogs for the four document kinds over one chooser.
desktop::Dialogs withSaveChooser(desktop::Dialogs dialogs, const desktop::SaveChooser& choose);

}  // namespace ohmbrook::app
