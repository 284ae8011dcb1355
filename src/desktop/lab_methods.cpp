#include "desktop/lab_methods.h"

#include <string>

#include "lab/lab.h"

namespace ohmbrook::desktop {
namespace {

// Holds the slot for the whole run, whatever its outcome.
template <class RunFn>
base::Expected<lab::Result> underSlot(LabSlot& slot, RunFn runLab) {
  if (!slot.tryTake()) return base::unexpected("lab busy");
  struct GiveBack {
    LabSlot& slot;
    ~GiveBack() { slot.giveBack(); }
  } giveBack{slot};
  lab::RunOutcome outcome = runLab();
  if (auto* error = std::get_if<lab::Error>(&outcome)) return base::unexpected(error->text);
  return std::get<lab::Result>(std::move(outcome));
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
