#include "desktop/summary_methods.h"

#include "desktop/incident.h"
#include "desktop/shared_summary.h"

namespace ohmbrook::desktop {

Saved saveSummary(std::string_view text, const SaveDialog& save) {
  if (!save) return base::unexpected("invalid summary");
  auto summary = decodeSummary(text);
  if (!summary) return base::unexpected(summary.error());
  // What is saved is our own writing of the checked record, never the page's text as it came.
  return save(writeSummary(*summary));
}

void registerSummaryMethods(MethodTable& table, const SaveDialog& save) {
  table.add("Incident", [](std::string finding, std::int64_t coverage, bool replyB) {
    return incidentStep(finding, coverage, replyB);
  });
  table.add("SaveSummary", [&save](std::string summary) { return saveSummary(summary, save); });
}

}  // namespace ohmbrook::desktop
