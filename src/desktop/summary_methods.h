// Desk.Incident and Desk.SaveSummary: the timeline's next steps and its shared summaries.
#pragma once

#include <string_view>

#include "desktop/dialogs.h"
#include "desktop/method_table.h"

namespace ohmbrook::desktop {

// Checks the summary, writes it again in its one layout and offers that to `save`.
Saved saveSummary(std::string_view text, const SaveDialog& save);

// `save` is read at each call, so a dialog injected after start-up is used.
void registerSummaryMethods(MethodTable& table, const SaveDialog& save);

}  // namespace ohmbrook::desktop
