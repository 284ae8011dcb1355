// The simulated charging load: power steps, the energy register and the current reading.
#pragma once

#include <cstdint>
#include <string>

#include "lab/settings.h"

namespace ohmbrook::lab {

inline constexpr int samplesPerSession = 10;
inline constexpr std::int64_t registerStartWh = 120000;

// Power of sample k (1 to 10) in W, scaled from the 11 kW profile in integer arithmetic.
std::int64_t samplePower(const Settings& settings, int k);

// Accumulates P(k) × Interval watt-seconds sample by sample.
class EnergyMeter {
 public:
  explicit EnergyMeter(const Settings& settings) : settings_(settings) {}
  // Adds sample k and returns its power.
  std::int64_t addSample(int k);
  // 120000 Wh plus the whole watt-hours charged so far.
  std::int64_t registerWh() const { return registerStartWh + wattSeconds_ / 3600; }

 private:
  Settings settings_;
  std::int64_t wattSeconds_ = 0;
};

// Current on one of three 230 V phases: P ÷ 690.
double phaseCurrent(std::int64_t powerW);
// The same with exactly two decimals, as OCPP 1.6 sampled values carry it.
std::string phaseCurrentText(std::int64_t powerW);

}  // namespace ohmbrook::lab
