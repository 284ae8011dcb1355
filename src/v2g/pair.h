// One demand exchange as the vehicle demand panel shows it.
#pragma once

#include <cstdint>
#include <optional>

#include "base/json.h"

namespace ohmbrook::v2g {

// GB/T battery status attached to the station frame it preceded.
struct BatteryStatus {
  std::int64_t line = 0;        // CAN log line
  std::int64_t low = 0;         // °C
  std::int64_t high = 0;        // °C
  std::int64_t permission = 0;  // 0…3
  std::int64_t lag = 0;         // from this status frame to the station frame
};

base::Json encodeValue(const BatteryStatus& status);

// What the vehicle asked for and what the station delivered, and when. Members marked "omitted"
// leave the JSON object when false, 0 or absent.
struct Pair {
  std::optional<BatteryStatus> bsm;  // omitted; GB/T only
  std::int64_t bsmCount = 0;         // omitted; GB/T only, first pair only
  bool elapsedUS = false;            // omitted; GB/T times in microseconds
  bool relative = false;             // omitted; times from the start of the recording
  std::int64_t unpairedBCL = 0;      // GB/T only, first pair only
  std::int64_t unpairedCCS = 0;      // GB/T only, first pair only
  std::int64_t gbtMode = 0;          // omitted; GB/T only
  std::int64_t outputLine = 0;       // omitted; packet number of the response
  double targetV = 0;                // GB/T only
  double presentV = 0;               // GB/T only
  bool stop = false;                 // omitted; GB/T only
  bool dynamic = false;              // ISO 15118-20 dynamic control mode
  double evMaxKW = 0;
  double stationMaxKW = 0;
  double evExportKW = 0;
  double stationExportKW = 0;
  bool voltageLimit = false;
  bool bpt = false;                  // bidirectional power transfer
  std::int64_t request = 0;          // Unix ms, or ms from the negotiation when relative
  std::int64_t response = 0;
  std::optional<double> target;      // A; null in dynamic mode
  double present = 0;                // A; negative while the vehicle discharges
  bool currentLimit = false;
  bool powerLimit = false;
  std::int64_t line = 0;             // line or packet number of the request
};

base::Json encodeValue(const Pair& pair);

}  // namespace ohmbrook::v2g
