/*
 * Looks up finding names, validates a findings list and renders it as text. The two lists are
 * parallel: entry i of one belongs to entry i of the other, which is why their lengths are
 * compared before any indexing.
 */
#include "desktop/findings.h"

#include <algorithm>

#include "desktop/limits.h"

namespace ohmbrook::desktop {

// The match is exact, and the pointer leads into the constant table, so it stays valid for the
// whole program.
const Finding* findFinding(std::string_view name) {
  auto it = std::find_if(kFindings.begin(), kFindings.end(), [name](const Finding& f) { return f.name == name; });
  return it == kFindings.end() ? nullptr : &*it;
}

base::Expected<void> checkFindings(const std::vector<std::int64_t>& lines, const std::vector<std::string>& findings) {
  if (lines.size() != findings.size() || lines.size() > kMaxReportEntries) return base::unexpected("invalid report");
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i] < 1 || lines[i] > kMaxReportLine) return base::unexpected("invalid line");
    if (!findFinding(findings[i])) return base::unexpected("invalid finding");
  }
  return {};
}

base::Expected<std::string> reportText(const std::vector<std::int64_t>& lines, const std::vector<std::string>& findings) {
  if (auto checked = checkFindings(lines, findings); !checked) return base::unexpected(checked.error());
  std::string text = "Ohmbrook · OCPP · Review findings\n";
  // Empty lists pass the check and give the heading alone.
  for (std::size_t i = 0; i < lines.size(); ++i) {
    text += "Line " + std::to_string(lines[i]) + " · " + findings[i] + "\n";
  }
  return text;
}

}  // namespace ohmbrook::desktop
