// The findings report as an A4 PDF: a fixed page frame and 19 finding rows a page.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "base/expected.h"
#include "desktop/report_locales.h"

namespace ohmbrook::desktop {

struct ReportRequest {
  std::vector<std::int64_t> lines;
  std::vector<std::string> findings;
  std::string lang;
  std::int64_t total = 0;
  std::string version;
};

// The PDF bytes, or "invalid report metadata", "invalid finding", "too many flagged lines".
base::Expected<std::string> pdfReport(const ReportRequest& request, const ReportLocales& locales,
                                      std::chrono::system_clock::time_point now);
base::Expected<std::string> pdfReport(const ReportRequest& request);

// The subtitle's time text: "2025-03-07   14:05 UTC".
std::string reportTime(std::chrono::system_clock::time_point now);

// Draws only the fixed frame of `pages` pages, no rows: the measure the page builder is held to.
std::string pdfFrameOnly(std::size_t pages);

}  // namespace ohmbrook::desktop
