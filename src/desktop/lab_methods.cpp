/*
 * Runs lab simulations for the bridge, one at a time. Both handlers go through underSlot with the
 * same slot, so a run of either kind makes the other fail at once with "lab busy" instead of
 * waiting.
 */
#include "desktop/lab_methods.h"

#include <string>

#include "lab/lab.h"

namespace ohmbrook::desktop {
namespace {

// Holds the slot for the whole run, whatever its outcome.
template <class RunFn>
base::Expected<lab::Result> underSlot(LabSlot& slot, RunFn runLab) {
  if (!slot.tryTake()) return base::unexpected("lab busy");
  // Created only after the slot was taken, so a refused call cannot release another call's run.
  // The destructor also covers the error return and an exception.
  struct GiveBack {
    LabSlot& slot;
    ~GiveBack() { slot.giveBack(); }
  } giveBack{slot};
  base::Expected<lab::Result, lab::Error> outcome = runLab();
  if (!outcome) return base::unexpected(outcome.error().text);
  return std::move(outcome).value();
}

}  // namespace

void registerLabMethods(MethodTable& table, LabSlot& slot) {
  table.add("Simulate", [&slot](const base::Context& context, std::string scenario) {
    return underSlot(slot, [&] { return lab::run(context, scenario); });
  });
  table.add("Custom", [&slot](const base::Context& context, std::string scenario, lab::Settings settings) {
    return underSlot(slot, [&] { return lab::custom(context, scenario, settings); });
  });
}

}  // namespace ohmbrook::desktop
