// The tuning the page sends with Desk.Custom, through the lab's own reading and checks: reading
// fails only with a JSON error, and settings that pass the checks drive the load profile, the
// meter and the sample times of a run without overflow.
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "base/json.h"
#include "base/rfc3339.h"
#include "lab/capture_line.h"
#include "lab/load_profile.h"
#include "lab/settings.h"

namespace {

using namespace ohmbrook;

// What the station script computes from the settings, sample by sample.
void driveLoadProfile(const lab::Settings& settings) {
  lab::EnergyMeter meter(settings);
  std::int64_t lastRegister = meter.registerWh();
  const base::Nanos t0 = base::nowUtc();
  for (int k = 1; k <= lab::samplesPerSession; ++k) {
    std::int64_t power = meter.addSample(k);
    if (power < 0 || power > settings.peakW) std::abort();
    if (meter.registerWh() < lastRegister) std::abort();
    lastRegister = meter.registerWh();
    lab::phaseCurrentText(power);
    if (!base::parseRfc3339(lab::timestampAt(t0 + std::chrono::seconds(std::int64_t{k} * settings.interval))))
      std::abort();
  }
  for (int defaultSample : {3, 4, 6}) {
    int sample = settings.at(defaultSample);
    if (sample < 1 || sample > lab::samplesPerSession) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  lab::Settings settings;
  try {
    lab::decodeValue(base::parseJson(text), settings);
  } catch (const base::JsonError&) {
    return 0;
  }
  bool tunable = lab::checkCustom("normal", settings).ok();
  if (tunable != lab::withinBounds(settings)) std::abort();
  if (lab::checkCustom("201-blocked", settings).ok() || lab::checkCustom("blocked", settings).ok()) std::abort();
  if (tunable) driveLoadProfile(settings);
  return 0;
}
