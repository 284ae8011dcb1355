/*
 * Builds the one service object and routes bridge calls through it. The constructor stores the
 * dialogs, checks that the report fonts cover the texts, then lets each method group add its
 * handlers to one table, to which call forwards. Handlers can refer to state inside the Desk, so
 * that state has to outlive them.
 */
#include "desktop/desk.h"

#include "desktop/charging_methods.h"
#include "desktop/energy_methods.h"
#include "desktop/live_methods.h"
#include "desktop/live_station_methods.h"
#include "desktop/lab_methods.h"
#include "desktop/report_fonts.h"
#include "desktop/report_locales.h"
#include "desktop/report_methods.h"
#include "desktop/station_methods.h"
#include "desktop/summary_methods.h"
#include "desktop/v2g_methods.h"

#include <stdexcept>

namespace ohmbrook::desktop {

namespace {

// The translations file and the fonts are part of the program: a report that could not be
// drawn in every language is a broken build, so it stops the start.
void checkReportFiles() {
  const ReportLocales& locales = ReportLocales::builtIn();
  // Every listed code must be known to reportLanguage, because its result is dereferenced here.
  for (std::string_view code : kReportLanguageCodes) {
    std::string text = uncoveredReportText(*reportLanguage(code), locales);
    if (!text.empty()) throw std::runtime_error("report fonts for " + std::string(code) + " cannot draw: " + text);
  }
}

}  // namespace

Desk::Desk(Dialogs dialogs)
    : chooseIdentity(std::move(dialogs.chooseIdentity)),
      save(std::move(dialogs.save)),
      summary(std::move(dialogs.summary)),
      pem(std::move(dialogs.pem)),
      raw(std::move(dialogs.raw)) {
  checkReportFiles();
  registerChargingMethods(methods_, dialogs.pick);
  registerV2gMethods(methods_, dialogs.pick);
  // Moved only now: the two registrations above still need the chooser, and a moved-from function
  // has no specified content.
  archive.pick = std::move(dialogs.pick);
  registerArchiveMethods(methods_, archive);
  registerEnergyMethods(methods_);
  registerLiveMethods(methods_, *this);
  registerLiveStationMethods(methods_, *this);
  // The lab handlers keep a reference to lab_; methods_ is declared after it and is therefore
  // destroyed first.
  registerLabMethods(methods_, lab_);
  registerReportMethods(methods_, save, export_);
  registerSummaryMethods(methods_, summary);
  registerStationMethods(methods_);
}

Reply Desk::call(const base::Context& ctx, std::string_view method, const base::Json& args) const {
  return methods_.call(ctx, method, args);
}

std::unique_ptr<Desk> newDesk(Dialogs dialogs) { return std::make_unique<Desk>(std::move(dialogs)); }

}  // namespace ohmbrook::desktop
