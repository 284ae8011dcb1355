/*
 * Scales a fixed ten-step power curve to the configured peak and adds up its energy.
 */
#include "lab/load_profile.h"

#include <array>
#include <cstdio>

namespace ohmbrook::lab {
namespace {

constexpr std::int64_t profilePeakW = 11000;
constexpr std::array<std::int64_t, samplesPerSession> profileW{3100, 6500, 9400, 11000, 11000,
                                                               10800, 9800, 6800, 3400, 0};

}  // namespace

std::int64_t samplePower(const Settings& settings, int k) {
  // Multiplying before dividing keeps the precision: with a peak of 7400 W, sample 1 is 3100 *
  // 7400 / 11000 = 2085 W. A k outside 1 to 10 makes at() throw.
  return profileW.at(static_cast<std::size_t>(k - 1)) * settings.peakW / profilePeakW;
}

std::int64_t EnergyMeter::addSample(int k) {
  std::int64_t power = samplePower(settings_, k);
  // The sum stays in watt-seconds so that fractions of a watt-hour carry over to later samples.
  wattSeconds_ += power * settings_.interval;
  return power;
}

double phaseCurrent(std::int64_t powerW) { return static_cast<double>(powerW) / 690.0; }

std::string phaseCurrentText(std::int64_t powerW) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", phaseCurrent(powerW));
  return text;
}

}  // namespace ohmbrook::lab
