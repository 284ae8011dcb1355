/*
 * Puts the charging-limit check and the phase-trace reader behind bridge names. Each handler
 * passes its arguments on and returns the value or the error text it gets back. PhaseTrace
 * receives the CSV text from the caller, while PhaseOpen reads it from a chosen file; from there
 * both use the same reader and encoding.
 */
#include "desktop/charging_methods.h"

#include "desktop/chosen_file.h"
#include "desktop/limit_inspection.h"
#include "desktop/limits.h"
#include "desktop/phase_trace.h"

namespace ohmbrook::desktop {
namespace {

constexpr const char* kInvalid = "invalid analysis data";

// The chosen CSV as a trace; null when the user cancelled.
base::Expected<base::Json> phaseOpen(const OpenDialog& pick) {
  if (!pick) return base::unexpected(kInvalid);
  Chosen chosen = pick(kPhasePickTitle);
  if (!chosen || chosen->empty()) return base::Json(nullptr);
  // The size limit applies to the read itself, so an oversized file fails before any of it is
  // parsed.
  base::Expected<std::string> text = readChosenFile(*chosen, kPhaseMaxBytes);
  if (!text) return base::unexpected(text.error());
  base::Expected<PhaseTrace> trace = readPhases(*text);
  if (!trace) return base::unexpected(trace.error());
  return encodeValue(*trace);
}

}  // namespace

void registerChargingMethods(MethodTable& table, OpenDialog pick) {
  table.add("InspectLimits", [](std::int64_t span, std::vector<std::int64_t> starts, std::vector<double> limits,
                                std::vector<std::int64_t> times, std::vector<double> values) {
    return inspectLimits(span, starts, limits, times, values);
  });
  table.add("PhaseTrace", [](std::string text) -> base::Expected<base::Json> {
    base::Expected<PhaseTrace> trace = readPhases(text);
    if (!trace) return base::unexpected(trace.error());
    return encodeValue(*trace);
  });
  table.add("PhaseOpen", [pick = std::move(pick)]() { return phaseOpen(pick); });
}

}  // namespace ohmbrook::desktop
