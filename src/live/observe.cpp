/*
 * Updates one run's health from the requests its station sends. observe picks the action by kind
 * and bumps a counter, stores a heartbeat time or contract result, or passes the payload to
 * observeStatus, which keeps the latest state per connector. A status report with missing or
 * invalid fields is dropped, leaving the earlier state in place. The run's protocol decides which
 * fields are read.
 */
#include "live/observe.h"

#include <array>
#include <cmath>

#include "live/limits.h"
#include "live/listed.h"
#include "net/ocpp_protocols.h"

namespace ohmbrook::live {
namespace {

constexpr std::array<std::string_view, 10> connectorStates = {
    "Available", "Preparing", "Charging",    "SuspendedEVSE", "SuspendedEV",
    "Finishing", "Reserved",  "Unavailable", "Faulted",       "Occupied"};

constexpr std::array<std::string_view, 15> ocpp16ErrorCodes = {
    "ConnectorLockFailure", "EVCommunicationError", "GroundFailure",     "HighTemperature", "InternalError",
    "LocalListConflict",    "OtherError",           "OverCurrentFailure", "OverVoltage",    "PowerMeterFailure",
    "PowerSwitchFailure",   "ReaderFailure",        "ResetFailure",       "UnderVoltage",   "WeakSignal"};

// A whole number from 0 to 2147483647.
std::optional<std::int64_t> portNumber(const base::Json& payload, const char* name) {
  auto it = payload.find(name);
  if (it == payload.end() || !it->is_number()) return std::nullopt;
  // Read as a double so that 3.0 is accepted while 2.5 fails the floor test.
  double value = it->get<double>();
  if (value < 0 || value > 2147483647.0 || std::floor(value) != value) return std::nullopt;
  return static_cast<std::int64_t>(value);
}

std::string textMember(const base::Json& payload, const char* name) {
  auto it = payload.find(name);
  // Missing and non-text members both give an empty string, which neither name list contains.
  return it != payload.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::string ocpp16ErrorCode(const base::Json& payload) {
  std::string code = textMember(payload, "errorCode");
  if (code.empty() || code == "NoError") return {};
  // An unlisted code becomes "Unknown", so arbitrary station text does not reach the record.
  return listed(ocpp16ErrorCodes, code) ? code : "Unknown";
}

void observeStatus(RunRecord& record, const base::Json& payload) {
  auto connector = portNumber(payload, "connectorId");
  if (!connector) return;
  bool ocpp16 = net::isOcpp16(record.run.protocol);
  std::int64_t evse = 0;
  std::string state;
  if (ocpp16) {
    state = textMember(payload, "status");
  } else {
    auto evseId = portNumber(payload, "evseId");
    // Here connector and EVSE both start at 1. In OCPP 1.6 connector 0 is accepted and the EVSE
    // stays 0, so connector 2 is stored under (0, 2).
    if (!evseId || *evseId == 0 || *connector == 0) return;
    evse = *evseId;
    state = textMember(payload, "connectorStatus");
  }
  if (!listed(connectorStates, state)) return;
  auto key = std::make_pair(evse, *connector);
  // The cap applies to new connectors only; a known one is still updated at 128.
  if (!record.ports.count(key) && record.ports.size() >= maxPorts) return;
  record.ports[key] = Port{evse, *connector, state, ocpp16 ? ocpp16ErrorCode(payload) : std::string()};
}

}  // namespace

void observe(RunRecord& record, const Frame& frame, std::string_view kind, base::Nanos time) {
  // An OCPP-J request is [2, id, action, payload]; replies and errors are not observed.
  if (frame.size() != 4 || !isMessageType(frame, 2)) return;
  const base::Json& payload = frame[3];
  bool ocpp16 = net::isOcpp16(record.run.protocol);
  if (kind == "NotifyEvent" && !ocpp16) {
    auto data = payload.find("eventData");
    if (data != payload.end() && data->is_array()) record.counts.events += static_cast<std::int64_t>(data->size());
  } else if (kind == "SecurityEventNotification") {
    ++record.counts.securityEvents;
  } else if (kind == "Authorize" && !ocpp16) {
    auto token = payload.find("idToken");
    // Other token types leave the previous contract result standing.
    if (token != payload.end() && token->is_object() && textMember(*token, "type") == "eMAID")
      record.contract = contractCheck(payload, *token, time);
  } else if (kind == "Heartbeat") {
    record.beat = time;
  } else if (kind == "StatusNotification" && payload.is_object()) {
    observeStatus(record, payload);
  }
}

}  // namespace ohmbrook::live
