/*
 * Adds the text report and the PDF export to the method table. An export checks its findings and
 * the dialog before it takes the shared permit, then builds the PDF and hands it to the dialog.
 */
#include "desktop/report_methods.h"

#include "desktop/findings.h"

namespace ohmbrook::desktop {

Saved exportPdf(const ReportRequest& request, const SaveDialog& save, ExportPermit& permit) {
  if (auto checked = checkFindings(request.lines, request.findings); !checked) return base::unexpected(checked.error());
  if (!save) return base::unexpected("no save dialog");
  if (!permit.tryTake()) return base::unexpected("export busy");
  // Declared only after the permit is taken, so a refused call cannot free another's. It gives the
  // permit back on every way out, exceptions included, once `save` has returned.
  struct GiveBack {
    ExportPermit& permit;
    ~GiveBack() { permit.giveBack(); }
  } giveBack{permit};
  auto pdf = pdfReport(request);
  if (!pdf) return base::unexpected(pdf.error());
  return save(pdf.value());
}

void registerReportMethods(MethodTable& table, const SaveDialog& save, ExportPermit& permit) {
  table.add("Report", [](std::vector<std::int64_t> lines, std::vector<std::string> findings) {
    return reportText(lines, findings);
  });
  // Both are captured by reference, so they must outlive the table's use of this method.
  table.add("ExportPDF", [&save, &permit](std::vector<std::int64_t> lines, std::vector<std::string> findings,
                                          std::string lang, std::int64_t total, std::string version) {
    ReportRequest request{std::move(lines), std::move(findings), std::move(lang), total, std::move(version)};
    return exportPdf(request, save, permit);
  });
}

}  // namespace ohmbrook::desktop
