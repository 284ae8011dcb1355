#include "live/status_records.h"

namespace ohmbrook::live {
using base::encodeEach;

void putEventCounts(base::Json& out, const EventCounts& counts) {
  if (counts.events != 0) out["events"] = counts.events;
  if (counts.securityEvents != 0) out["securityEvents"] = counts.securityEvents;
  if (counts.resultErrors != 0) out["resultErrors"] = counts.resultErrors;
}

base::Json encodePorts(const std::vector<Port>& ports) { return encodeEach(ports); }

base::Json encodeValue(const Port& port) {
  base::Json out = base::Json::object();
  out["evse"] = port.evse;
  out["connector"] = port.connector;
  out["state"] = port.state;
  if (!port.errorCode.empty()) out["errorCode"] = port.errorCode;
  return out;
}

base::Json encodeValue(const Health& health) {
  base::Json out = base::Json::object();
  putEventCounts(out, health.counts);
  if (!health.contract.empty()) out["contract"] = health.contract;
  out["reconnects"] = health.reconnects;
  out["ports"] = encodePorts(health.ports);
  out["faults"] = health.faults;
  out["secondsSinceHeartbeat"] = health.secondsSinceHeartbeat;
  return out;
}

base::Json encodeValue(const Run& run) {
  base::Json out = base::Json::object();
  if (run.health) out["health"] = encodeValue(*run.health);
  out["id"] = run.id;
  out["protocol"] = run.protocol;
  out["state"] = run.state;
  out["last"] = run.last;
  out["count"] = run.count;
  out["client"] = run.client;
  out["recent"] = run.recent;
  return out;
}

base::Json encodeValue(const Status& status) {
  base::Json out = base::Json::object();
  out["remaining"] = status.remaining;
  out["address"] = status.address;
  out["doctor"] = status.doctor;
  out["runs"] = encodeEach(status.runs);
  return out;
}

}  // namespace ohmbrook::live
