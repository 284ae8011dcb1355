// The findings report from what the page sends: a bridge request whose arguments go through the
// real checks, the text preview and the PDF builder (everything of Desk.ExportPDF but the dialog).
// Every refusal must be one of the report's own errors, and every PDF a PDF.
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include "desktop/bridge_protocol.h"
#include "desktop/findings.h"
#include "desktop/method_table.h"
#include "desktop/pdf_report.h"

namespace {

using namespace ohmbrook;

const std::set<std::string, std::less<>> kReportErrors{"invalid report", "invalid line", "invalid finding",
                                                      "invalid report metadata", "too many flagged lines"};

desktop::MethodTable reportTable() {
  desktop::MethodTable t;
  t.add("Report", [](std::vector<std::int64_t> lines, std::vector<std::string> findings) {
    return desktop::reportText(lines, findings);
  });
  t.add("ExportPDF", [](std::vector<std::int64_t> lines, std::vector<std::string> findings, std::string lang,
                        std::int64_t total, std::string version) -> base::Expected<bool> {
    if (auto checked = desktop::checkFindings(lines, findings); !checked) return base::unexpected(checked.error());
    auto pdf = desktop::pdfReport({std::move(lines), std::move(findings), std::move(lang), total, std::move(version)});
    if (!pdf) return base::unexpected(pdf.error());
    if (pdf->compare(0, 5, "%PDF-") != 0) std::abort();
    return true;
  });
  return t;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const desktop::MethodTable table = reportTable();
  auto request = desktop::parseBridgeRequest(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!request.ok()) return 0;
  desktop::Reply reply = table.call(base::Context::background(), request->method, request->args);
  if (!reply.ok()) {
    const std::string& error = reply.error();
    // Argument decoding errors name the method; everything else is the report's own text.
    if (error.rfind(desktop::kServicePrefix, 0) != 0 && error.rfind("unknown method", 0) != 0 &&
        !kReportErrors.contains(error)) {
      std::abort();
    }
  }
  return 0;
}
