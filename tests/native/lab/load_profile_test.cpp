/*
 * Checks the simulated load without a server: the power of each sample, the energy register that
 * adds them up, and the current derived from power. The register is fed samples 1 to
 * samplesPerSession in order, and the expected values pin where integer division truncates.
 */
#include "lab/load_profile.h"

#include <gtest/gtest.h>

#include <vector>

namespace ohmbrook::lab {
namespace {

std::vector<std::int64_t> registers(const Settings& settings) {
  EnergyMeter meter(settings);
  std::vector<std::int64_t> out;
  for (int k = 1; k <= samplesPerSession; ++k) {
    meter.addSample(k);
    out.push_back(meter.registerWh());
  }
  return out;
}

TEST(LoadProfile, BuiltInRegisters) {
  // Only the running total is truncated, not each step: after two samples (3100 + 6500) × 60 /
  // 3600 = 160, where separate truncation would give 51 + 108 = 159.
  EXPECT_EQ(registers(builtInSettings()), (std::vector<std::int64_t>{120051, 120160, 120316, 120500, 120683, 120863,
                                                                     121026, 121140, 121196, 121196}));
  EXPECT_EQ(EnergyMeter(builtInSettings()).registerWh(), 120000);
}

TEST(LoadProfile, PowerScalesWithThePeakInIntegerArithmetic) {
  Settings doubled = builtInSettings();
  doubled.peakW = 22000;
  std::vector<std::int64_t> powers;
  for (int k = 1; k <= samplesPerSession; ++k) powers.push_back(samplePower(doubled, k));
  EXPECT_EQ(powers, (std::vector<std::int64_t>{6200, 13000, 18800, 22000, 22000, 21600, 19600, 13600, 6800, 0}));
  EXPECT_EQ(phaseCurrentText(22000), "31.88");

  Settings odd = builtInSettings();
  odd.peakW = 1001;  // 3100 × 1001 ÷ 11000 = 282.1: truncated
  EXPECT_EQ(samplePower(odd, 1), 282);
}

TEST(LoadProfile, CurrentOnOnePhase) {
  EXPECT_EQ(phaseCurrentText(0), "0.00");
  EXPECT_EQ(phaseCurrentText(11000), "15.94");
  EXPECT_DOUBLE_EQ(phaseCurrent(3100), 4.492753623188406);
}

}  // namespace
}  // namespace ohmbrook::lab
