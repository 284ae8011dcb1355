/*
 * Exposes the billing audit and the firmware statistics as bridge calls; the stateless handlers
 * leave range checks to the functions they call.
 */
#include "desktop/energy_methods.h"

#include "desktop/energy_audit.h"

namespace ohmbrook::desktop {

void registerEnergyMethods(MethodTable& table) {
  table.add("EnergyAudit", [](double metered, double billed) { return energyAudit(metered, billed); });
  table.add("FirmwareStats", [](std::vector<std::int64_t> delays, std::int64_t failures) {
    return firmwareStats(delays, failures);
  });
}

}  // namespace ohmbrook::desktop
