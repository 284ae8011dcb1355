#include "lab/scenario.h"

#include <array>

namespace ohmbrook::lab {

std::optional<Scenario> parseScenario(std::string_view runName) {
  Scenario scenario{std::string(runName), ocpp16};
  if (runName.size() >= 4 && runName.substr(0, 4) == "201-") {
    scenario.name = runName.substr(4);
    scenario.subprotocol = ocpp201;
  }
  static constexpr std::array<std::string_view, 5> names{"gap", "late", "fault", "normal", "blocked"};
  for (std::string_view name : names)
    if (scenario.name == name) return scenario;
  return std::nullopt;
}

}  // namespace ohmbrook::lab
