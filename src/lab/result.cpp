#include "lab/result.h"

namespace ohmbrook::lab {

base::Json encodeValue(const Result& result) {
  base::Json out = base::Json::object();
  out["station"] = result.station;
  out["server"] = result.server;
  out["scenario"] = result.scenario;
  return out;
}

}  // namespace ohmbrook::lab
