/*
 * Turns a demand pair, and the battery status that may hang on it, into JSON objects for the
 * panel. Keys written under a condition are absent at their default, so a reader has to take a
 * missing key as false, 0 or no status.
 */
#include "v2g/pair.h"

namespace ohmbrook::v2g {

base::Json encodeValue(const BatteryStatus& status) {
  base::Json out = base::Json::object();
  out["line"] = status.line;
  out["low"] = status.low;
  out["high"] = status.high;
  out["permission"] = status.permission;
  out["lag"] = status.lag;
  return out;
}

base::Json encodeValue(const Pair& pair) {
  base::Json out = base::Json::object();
  if (pair.bsm) out["bsm"] = encodeValue(*pair.bsm);
  if (pair.bsmCount != 0) out["bsmCount"] = pair.bsmCount;
  // The flag can only be written as true, since false leaves the key out.
  if (pair.elapsedUS) out["elapsedUS"] = true;
  if (pair.relative) out["relative"] = true;
  out["unpairedBCL"] = pair.unpairedBCL;
  out["unpairedCCS"] = pair.unpairedCCS;
  if (pair.gbtMode != 0) out["gbtMode"] = pair.gbtMode;
  if (pair.outputLine != 0) out["outputLine"] = pair.outputLine;
  out["targetV"] = pair.targetV;
  out["presentV"] = pair.presentV;
  if (pair.stop) out["stop"] = true;
  out["dynamic"] = pair.dynamic;
  out["evMaxKW"] = pair.evMaxKW;
  out["stationMaxKW"] = pair.stationMaxKW;
  out["evExportKW"] = pair.evExportKW;
  out["stationExportKW"] = pair.stationExportKW;
  out["voltageLimit"] = pair.voltageLimit;
  out["bpt"] = pair.bpt;
  out["request"] = pair.request;
  out["response"] = pair.response;
  // A missing target becomes an explicit null and keeps its key, which tells it apart from a real
  // target of 0 A.
  out["target"] = pair.target ? base::Json(*pair.target) : base::Json(nullptr);
  out["present"] = pair.present;
  out["currentLimit"] = pair.currentLimit;
  out["powerLimit"] = pair.powerLimit;
  out["line"] = pair.line;
  return out;
}

}  // namespace ohmbrook::v2g
