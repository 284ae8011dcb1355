#include <chrono>

#include "lab/error.h"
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
void sendEvent(StationEndpoint& station, Json payload) {
  Json reply = station.call("TransactionEvent", std::move(payload));
  if (member(reply, "idTokenInfo") && !isText(inner(reply, "idTokenInfo"), "status", "Accepted")) failProtocol();
}

}  // namespace

void charge201(StationEndpoint& station, const std::string& name) {
  const Settings& settings = station.settings();
  const base::Nanos t0 = base::nowUtc();
  std::string t = timestampAt(t0);

  Json boot = station.call("BootNotification",
                           {{"chargingStation", {{"model", chargePointModel}, {"vendorName", vendorName}}}, {"reason", "PowerUp"}});
  if (!isText(boot, "status", "Accepted")) failProtocol();
  station.call("Heartbeat", Json::object());
  station.call("StatusNotification", statusNotification("Occupied", t));

  Json authorized = station.call("Authorize", {{"idToken", localIdToken()}});
  const Json& tokenInfo = inner(authorized, "idTokenInfo");
  if (isText(tokenInfo, "status", "Blocked")) {
    station.call("StatusNotification", statusNotification("Available", t));
    return;
  }
  if (!isText(tokenInfo, "status", "Accepted")) failProtocol();

  TransactionEvents events(randomBase32Id());
  EnergyMeter meter(settings);
  sendEvent(station, events.next("Started", "Authorized", "Charging", "", meter.registerWh(), 0, t));
  for (int k = 1; k <= samplesPerSession; ++k) {
    if (name == "fault" && k == settings.at(faultSample)) {
      station.call("StatusNotification", statusNotification("Faulted", t));
      sendEvent(station, events.next("Ended", "AbnormalCondition", "Idle", "Other", meter.registerWh(), 0, t));
      return;
    }
    t = timestampAt(t0 + std::chrono::seconds(std::int64_t{k} * settings.interval));
    std::int64_t power = meter.addSample(k);
    station.setSkip(name == "gap" && k == settings.at(gapSample));
    sendEvent(station, events.next("Updated", "MeterValuePeriodic", "Charging", "", meter.registerWh(), power, t));
  }
  sendEvent(station, events.next("Ended", "EVCommunicationLost", "Idle", "EVDisconnected", meter.registerWh(), 0, t));
  station.call("StatusNotification", statusNotification("Available", t));
}

}  // namespace ohmbrook::lab
