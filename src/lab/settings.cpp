#include "lab/settings.h"

#include "lab/scenario.h"

namespace ohmbrook::lab {

Settings builtInSettings() { return Settings{11000, 60, 0, 5200}; }

bool withinBounds(const Settings& s) {
  return s.peakW >= 1000 && s.peakW <= 22000 && s.interval >= 1 && s.interval <= 600 && s.sample >= 1 &&
         s.sample <= 10 && s.delayMS >= 100 && s.delayMS <= 8000;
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
