#include <chrono>

#include "lab/load_profile.h"
#include "lab/payload.h"
#include "lab/station_scripts.h"
#include "lab/transaction_events.h"

namespace ohmbrook::lab {
namespace {

using base::Json;

Json statusNotification(const char* connectorStatus, const std::string& at) {
  return {{"connectorId", 1}, {"connectorStatus", connectorStatus}, {"evseId", 1}, {"timestamp", at}};
}

// One TransactionEvent call; a reply with idTokenInfo must accept the token.
base::Expected<void, Error> sendEvent(StationEndpoint& station, Json payload) {
  auto reply = station.call("TransactionEvent", std::move(payload));
  if (!reply) return passOn(reply);
  if (member(*reply, "idTokenInfo") && !isText(inner(*reply, "idTokenInfo"), "status", "Accepted")) return failProtocol();
  return {};
}

}  // namespace

base::Expected<void, Error> charge201(StationEndpoint& station, const std::string& name) {
  const Settings& settings = station.settings();
  const base::Nanos t0 = base::nowUtc();
  std::string t = timestampAt(t0);

  auto boot = station.call("BootNotification",
                           {{"chargingStation", {{"model", chargePointModel}, {"vendorName", vendorName}}}, {"reason", "PowerUp"}});
  if (!boot) return passOn(boot);
  if (!isText(*boot, "status", "Accepted")) return failProtocol();
  if (auto beat = station.call("Heartbeat", Json::object()); !beat) return passOn(beat);
  if (auto occupied = station.call("StatusNotification", statusNotification("Occupied", t)); !occupied)
    return passOn(occupied);

  auto authorized = station.call("Authorize", {{"idToken", localIdToken()}});
  if (!authorized) return passOn(authorized);
  const Json& tokenInfo = inner(*authorized, "idTokenInfo");
  if (isText(tokenInfo, "status", "Blocked"))
    return succeeded(station.call("StatusNotification", statusNotification("Available", t)));
  if (!isText(tokenInfo, "status", "Accepted")) return failProtocol();

  TransactionEvents events(randomBase32Id());
  EnergyMeter meter(settings);
  auto started = sendEvent(station, events.next("Started", "Authorized", "Charging", "", meter.registerWh(), 0, t));
  if (!started) return started;
  for (int k = 1; k <= samplesPerSession; ++k) {
    if (name == "fault" && k == settings.at(faultSample)) {
      if (auto faulted = station.call("StatusNotification", statusNotification("Faulted", t)); !faulted)
        return passOn(faulted);
      return sendEvent(station, events.next("Ended", "AbnormalCondition", "Idle", "Other", meter.registerWh(), 0, t));
    }
    t = timestampAt(t0 + std::chrono::seconds(std::int64_t{k} * settings.interval));
    std::int64_t power = meter.addSample(k);
    station.setSkip(name == "gap" && k == settings.at(gapSample));
    auto updated =
        sendEvent(station, events.next("Updated", "MeterValuePeriodic", "Charging", "", meter.registerWh(), power, t));
    if (!updated) return updated;
  }
  auto ended =
      sendEvent(station, events.next("Ended", "EVCommunicationLost", "Idle", "EVDisconnected", meter.registerWh(), 0, t));
  if (!ended) return ended;
  return succeeded(station.call("StatusNotification", statusNotification("Available", t)));
}

}  // namespace ohmbrook::lab
