/*
 * Builds the JSON payloads for the successive events of one transaction. next() assembles each
 * payload, takes its meter readings from sampledValues() and adds the token from localIdToken() on
 * "Started". Between calls the object changes only its sequence counter, so events must be
 * requested in the order they are to be numbered.
 */
#include "lab/transaction_events.h"

#include "base/encoding.h"
#include "lab/load_profile.h"
#include "lab/payload.h"

namespace ohmbrook::lab {
namespace {

using base::Json;

Json unit(const char* name) { return {{"unit", name}}; }

// "Updated" yields four entries (energy, power, voltage, current), any other type the energy
// register alone. Only "Started" and "Ended" tag that entry with a context.
Json sampledValues(const std::string& eventType, std::int64_t registerWh, std::int64_t powerW) {
  Json energy = Json::object();
  if (eventType == "Started") energy["context"] = "Transaction.Begin";
  if (eventType == "Ended") energy["context"] = "Transaction.End";
  energy["measurand"] = "Energy.Active.Import.Register";
  energy["unitOfMeasure"] = unit("Wh");
  energy["value"] = registerWh;
  Json entries = Json::array({std::move(energy)});
  if (eventType != "Updated") return entries;
  entries.push_back({{"measurand", "Power.Active.Import"}, {"unitOfMeasure", unit("W")}, {"value", powerW}});
  entries.push_back({{"measurand", "Voltage"}, {"phase", "L1-N"}, {"unitOfMeasure", unit("V")}, {"value", 230}});
  entries.push_back(
      {{"measurand", "Current.Import"}, {"phase", "L1"}, {"unitOfMeasure", unit("A")}, {"value", phaseCurrent(powerW)}});
  return entries;
}

}  // namespace

Json localIdToken() { return {{"idToken", idTag}, {"type", "Local"}}; }

std::string randomBase32Id() { return base::randomText(26, "ABCDEFGHIJKLMNOPQRSTUVWXYZ234567"); }

Json TransactionEvents::next(const std::string& eventType, const std::string& triggerReason,
                             const std::string& chargingState, const std::string& stoppedReason,
                             std::int64_t registerWh, std::int64_t powerW, const std::string& at) {
  Json payload = {{"eventType", eventType}, {"evse", {{"connectorId", 1}, {"id", 1}}}};
  if (eventType == "Started") payload["idToken"] = localIdToken();
  Json meterValue = {{"sampledValue", sampledValues(eventType, registerWh, powerW)}, {"timestamp", at}};
  payload["meterValue"] = Json::array({std::move(meterValue)});
  // The post-increment gives the first event 0 and the second 1. A number is used up even if the
  // caller then drops the payload.
  payload["seqNo"] = seqNo_++;
  payload["timestamp"] = at;
  Json info = {{"chargingState", chargingState}};
  // Without a reason the member is left out, not sent as an empty string.
  if (!stoppedReason.empty()) info["stoppedReason"] = stoppedReason;
  info["transactionId"] = transactionId_;
  payload["transactionInfo"] = std::move(info);
  payload["triggerReason"] = triggerReason;
  return payload;
}

}  // namespace ohmbrook::lab
