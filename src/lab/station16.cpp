#include <chrono>

#include "lab/load_profile.h"
#include "lab/payload.h"
#include "lab/station_scripts.h"
#include "net/ocpp_protocols.h"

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

base::Expected<void, Error> charge(StationEndpoint& station, const Scenario& scenario) {
  if (!net::isOcpp16(scenario.subprotocol)) return charge201(station, scenario.name);
  const Settings& settings = station.settings();
  const std::string& name = scenario.name;
  const base::Nanos t0 = base::nowUtc();
  const std::string start = timestampAt(t0);

  auto boot = station.call("BootNotification", {{"chargePointModel", chargePointModel}, {"chargePointVendor", vendorName}});
  if (!boot) return passOn(boot);
  if (!isText(*boot, "status", "Accepted")) return failProtocol();
  if (auto beat = station.call("Heartbeat", Json::object()); !beat) return passOn(beat);
  if (auto preparing = station.call("StatusNotification", statusNotification("Preparing", "NoError", start)); !preparing)
    return passOn(preparing);

  auto authorized = station.call("Authorize", {{"idTag", idTag}});
  if (!authorized) return passOn(authorized);
  const Json& tagInfo = inner(*authorized, "idTagInfo");
  if (isText(tagInfo, "status", "Blocked")) {
    return succeeded(station.call("StatusNotification", statusNotification("Available", "NoError", start)));
  }
  if (!isText(tagInfo, "status", "Accepted")) return failProtocol();

  auto started = station.call("StartTransaction",
                              {{"connectorId", 1}, {"idTag", idTag}, {"meterStart", registerStartWh}, {"timestamp", start}});
  if (!started) return passOn(started);
  const Json* transactionId = member(*started, "transactionId");
  if (!transactionId || !transactionId->is_number() || !isText(inner(*started, "idTagInfo"), "status", "Accepted"))
    return failProtocol();
  const Json echoedId = *transactionId;
  if (auto charging = station.call("StatusNotification", statusNotification("Charging", "NoError", start)); !charging)
    return passOn(charging);

  EnergyMeter meter(settings);
  std::string lastSample = start;
  const char* reason = "Local";
  for (int k = 1; k <= samplesPerSession; ++k) {
    if (name == "fault" && k == settings.at(faultSample)) {
      auto faulted = station.call("StatusNotification", statusNotification("Faulted", "HighTemperature", lastSample));
      if (!faulted) return passOn(faulted);
      reason = "Other";
      break;
    }
    std::int64_t power = meter.addSample(k);
    lastSample = timestampAt(t0 + std::chrono::seconds(std::int64_t{k} * settings.interval));
    station.setSkip(name == "gap" && k == settings.at(gapSample));
    auto sampled = station.call("MeterValues", meterValues(echoedId, power, meter.registerWh(), lastSample));
    if (!sampled) return passOn(sampled);
  }

  auto stopped = station.call("StopTransaction", {{"meterStop", meter.registerWh()},
                                                  {"reason", reason},
                                                  {"timestamp", lastSample},
                                                  {"transactionId", echoedId}});
  if (!stopped) return passOn(stopped);
  if (name == "fault") return {};
  return succeeded(station.call("StatusNotification", statusNotification("Available", "NoError", lastSample)));
}

}  // namespace ohmbrook::lab
