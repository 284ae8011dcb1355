#include "lab/server_rules.h"

#include "lab/capture_line.h"
#include "lab/payload.h"
#include "lab/session16.h"
#include "lab/session201.h"
#include "net/ocpp_protocols.h"

namespace ohmbrook::lab {

std::unique_ptr<ServerRules> rulesFor(const Scenario& scenario, const Settings& settings) {
  if (net::isOcpp16(scenario.subprotocol)) return std::make_unique<Session16>(scenario.name, settings);
  return std::make_unique<Session201>(scenario.name, settings);
}

base::Json currentTime() { return {{"currentTime", timestamp()}}; }

base::Json acceptedBoot() {
  base::Json reply = currentTime();
  reply["interval"] = heartbeatInterval;
  reply["status"] = "Accepted";
  return reply;
}

}  // namespace ohmbrook::lab
