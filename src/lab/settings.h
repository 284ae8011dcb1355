// Tuning of one lab run, as the page sends it.
#pragma once

#include <string_view>

#include "base/expected.h"
#include "base/json.h"
#include "lab/error.h"

namespace ohmbrook::lab {

struct Settings {
  int peakW = 0;     // W, peak of the load profile
  int interval = 0;  // s of simulated time between meter samples
  int sample = 0;    // 1-based meter sample the defect hits; 0: the scenario's default
  int delayMS = 0;   // how long the server holds back the late reply

  // The sample a scenario acts on: `sample` when set, else the scenario's default.
  int at(int defaultSample) const { return sample != 0 ? sample : defaultSample; }
};

// PeakW 11000, Interval 60, Sample 0, DelayMS 5200.
Settings builtInSettings();

// The bounds a custom run must keep.
bool withinBounds(const Settings& settings);

// A custom run keeps the bounds and never tunes scenario blocked; "invalid lab settings" otherwise.
// An unknown run name passes here and is refused by the run itself.
base::Expected<void, Error> checkCustom(std::string_view runName, const Settings& settings);

void decodeValue(const base::Json& json, Settings& out);

}  // namespace ohmbrook::lab
