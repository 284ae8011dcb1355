#include "lab/settings.h"

#include "lab/limits.h"
#include "lab/load_profile.h"
#include "lab/scenario.h"

namespace ohmbrook::lab {

static_assert(sampleBounds.min == 1 && sampleBounds.max == samplesPerSession, "a defect hits one of the samples");

Settings builtInSettings() { return Settings{11000, 60, 0, 5200}; }

bool withinBounds(const Settings& s) {
  return peakWBounds.holds(s.peakW) && intervalBounds.holds(s.interval) && sampleBounds.holds(s.sample) &&
         delayMSBounds.holds(s.delayMS);
}

base::Expected<void, Error> checkCustom(std::string_view runName, const Settings& settings) {
  std::optional<Scenario> scenario = parseScenario(runName);
  if (!withinBounds(settings) || (scenario && scenario->name == "blocked")) return failWith(invalidSettings);
  return {};
}

void decodeValue(const base::Json& json, Settings& out) {
  base::requireObject(json);
  Settings settings;
  base::readMember(json, "peakW", settings.peakW);
  base::readMember(json, "interval", settings.interval);
  base::readMember(json, "sample", settings.sample);
  base::readMember(json, "delayMS", settings.delayMS);
  out = settings;
}

}  // namespace ohmbrook::lab
