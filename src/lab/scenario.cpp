#include "lab/scenario.h"

#include <array>

#include "net/ocpp_protocols.h"

namespace ohmbrook::lab {

std::optional<Scenario> parseScenario(std::string_view runName) {
  // The lab speaks the first two supported protocols, OCPP 1.6 and 2.0.1.
  Scenario scenario{std::string(runName), std::string(net::supportedProtocols[0])};
  if (runName.size() >= 4 && runName.substr(0, 4) == "201-") {
    scenario.name = runName.substr(4);
    scenario.subprotocol = net::supportedProtocols[1];
  }
  static constexpr std::array<std::string_view, 5> names{"gap", "late", "fault", "normal", "blocked"};
  for (std::string_view name : names)
    if (scenario.name == name) return scenario;
  return std::nullopt;
}

}  // namespace ohmbrook::lab
