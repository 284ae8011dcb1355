// Event-log rows made in the test, in the layout of the recorded sessions' reports.
#pragma once

#include <cstdio>
#include <string>

#include "pcap_builder.h"

namespace ohmbrook::v2g::testing {

inline std::string hexText(const Bytes& bytes) {
  std::string out;
  char digits[3];
  for (std::uint8_t b : bytes) {
    std::snprintf(digits, sizeof digits, "%02x", b);
    out += digits;
  }
  return out;
}

// One row on one line: side, time, message name in bold, the V2GTP message as hex.
inline std::string eventRow(const std::string& side, const std::string& time, const std::string& name,
                            const std::string& hex) {
  const std::string bold = "<td><b>V2G " + name + "</b></td>";
  return "<tr class=\"" + side + "\"> <td>" + time + "</td> <td>" + side + "</td> " +
         (side == "CAR" ? "<td><b></b></td>" + bold : bold + "<td><b></b></td>") +
         " <td><pre lang=\"xml\"></pre></td> <td><pre lang=\"xml\">" + hex + "</pre></td> </tr>";
}

// A request row from the car, or a response row from the station, of `exi` behind its header.
inline std::string demandRow(bool request, const std::string& time, const Bytes& exi,
                             const std::string& message = "CurrentDemand", std::uint32_t header = kHeaderDinIso2) {
  return eventRow(request ? "CAR" : "EVSE", time, message + (request ? "Req" : "Res"), hexText(v2gtp(exi, header)));
}

}  // namespace ohmbrook::v2g::testing
