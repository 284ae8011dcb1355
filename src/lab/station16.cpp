#include <chrono>

#include "lab/error.h"
#include "lab/load_profile.h"
#include "lab/payload.h"
#include "lab/station_scripts.h"

namespace ohmbrook::lab {
namespace {

using base::Json;

Json statusNotification(const char* status, const char* errorCode, const std::string& at) {
  return {{"connectorId", 1}, {"errorCode", errorCode}, {"status", status}, {"timestamp", at}};
}

Json sampledValue(const char* measurand, const char* phase, const char* unit, const std::string& value) {
  Json entry = {{"measurand", measurand}};
  if (phase) entry["phase"] = phase;
  entry["unit"] = unit;
  entry["value"] = value;
  return entry;
}

Json meterValues(const Json& transactionId, std::int64_t powerW, std::int64_t registerWh, const std::string& at) {
  Json samples = Json::array({sampledValue("Power.Active.Import", nullptr, "W", std::to_string(powerW)),
                              sampledValue("Energy.Active.Import.Register", nullptr, "Wh", std::to_string(registerWh)),
                              sampledValue("Voltage", "L1-N", "V", "230"),
                              sampledValue("Current.Import", "L1", "A", phaseCurrentText(powerW))});
  Json value = {{"sampledValue", std::move(samples)}, {"timestamp", at}};
  return {{"connectorId", 1}, {"meterValue", Json::array({std::move(value)})}, {"transactionId", transactionId}};
}

}  // namespace

void charge(StationEndpoint& station, const Scenario& scenario) {
  if (scenario.subprotocol == ocpp201) return charge201(station, scenario.name);
  const Settings& settings = station.settings();
  const std::string& name = scenario.name;
  const base::Nanos t0 = base::nowUtc();
  const std::string start = timestampAt(t0);

  Json boot = station.call("BootNotification", {{"chargePointModel", chargePointModel}, {"chargePointVendor", vendorName}});
  if (!isText(boot, "status", "Accepted")) failProtocol();
  station.call("Heartbeat", Json::object());
  station.call("StatusNotification", statusNotification("Preparing", "NoError", start));

  Json authorized = station.call("Authorize", {{"idTag", idTag}});
  const Json& tagInfo = inner(authorized, "idTagInfo");
  if (isText(tagInfo, "status", "Blocked")) {
    station.call("StatusNotification", statusNotification("Available", "NoError", start));
    return;
  }
  if (!isText(tagInfo, "status", "Accepted")) failProtocol();

  Json started = station.call("StartTransaction",
                              {{"connectorId", 1}, {"idTag", idTag}, {"meterStart", registerStartWh}, {"timestamp", start}});
  const Json* transactionId = member(started, "transactionId");
  if (!transactionId || !transactionId->is_number() || !isText(inner(started, "idTagInfo"), "status", "Accepted"))
    failProtocol();
  const Json echoedId = *transactionId;
  station.call("StatusNotification", statusNotification("Charging", "NoError", start));

  EnergyMeter meter(settings);
  std::string lastSample = start;
  const char* reason = "Local";
  for (int k = 1; k <= samplesPerSession; ++k) {
    if (name == "fault" && k == settings.at(faultSample)) {
      station.call("StatusNotification", statusNotification("Faulted", "HighTemperature", lastSample));
      reason = "Other";
      break;
    }
    std::int64_t power = meter.addSample(k);
    lastSample = timestampAt(t0 + std::chrono::seconds(std::int64_t{k} * settings.interval));
    station.setSkip(name == "gap" && k == settings.at(gapSample));
    station.call("MeterValues", meterValues(echoedId, power, meter.registerWh(), lastSample));
  }

  station.call("StopTransaction", {{"meterStop", meter.registerWh()},
                                   {"reason", reason},
                                   {"timestamp", lastSample},
                                   {"transactionId", echoedId}});
  if (name != "fault") station.call("StatusNotification", statusNotification("Available", "NoError", lastSample));
}

}  // namespace ohmbrook::lab
