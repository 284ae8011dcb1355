// Desk.Report and Desk.ExportPDF.
#pragma once

#include <atomic>

#include "desktop/dialogs.h"
#include "desktop/method_table.h"
#include "desktop/pdf_report.h"

namespace ohmbrook::desktop {

// One PDF export at a time, held from building the file until the save dialog has answered.
class ExportPermit {
 public:
  bool tryTake() { return !taken_.test_and_set(); }
  void giveBack() { taken_.clear(); }

 private:
  std::atomic_flag taken_;
};

// Builds the PDF of `request` and offers it to `save`; true when saved, false when cancelled.
Saved exportPdf(const ReportRequest& request, const SaveDialog& save, ExportPermit& permit);

// `save` is read at each call, so a dialog injected after start-up is used.
void registerReportMethods(MethodTable& table, const SaveDialog& save, ExportPermit& permit);

}  // namespace ohmbrook::desktop
