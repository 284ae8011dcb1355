// Desk.ArchiveOpen, Desk.ArchiveRead and Desk.ArchiveClear over the one held archive report.
#pragma once

#include <mutex>
#include <optional>

#include "base/expected.h"
#include "base/json.h"
#include "desktop/archive_report.h"
#include "desktop/dialogs.h"
#include "desktop/method_table.h"

namespace ohmbrook::desktop {

struct ArchiveState {
  std::mutex mu;  // guards `report`; held through the dialog and the scan
  OpenDialog pick;
  std::optional<ArchiveReport> report;
};

// The title of the archive-pick dialog.
inline constexpr const char* kArchivePickTitle = "Ohmbrook · OCPP 1.6 · TXT";

// The report of the chosen file, or null when the user cancelled.
base::Expected<base::Json> archiveOpen(ArchiveState& archive);
// The frames of one session of the held report, one a line.
base::Expected<std::string> archiveRead(ArchiveState& archive, std::int64_t index);
void archiveClear(ArchiveState& archive);

void registerArchiveMethods(MethodTable& table, ArchiveState& archive);

}  // namespace ohmbrook::desktop
