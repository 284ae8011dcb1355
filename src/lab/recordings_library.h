// The page's built-in lab recordings: the ten runs with the built-in settings, as a module.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "base/context.h"
#include "base/expected.h"
#include "lab/error.h"
#include "lab/result.h"

namespace ohmbrook::lab {

// The run names, in the library's order; the library's keys are these names.
inline constexpr std::array<const char*, 10> recordingKeys{"normal",     "gap",     "blocked",     "late",     "fault",
                                                           "201-normal", "201-gap", "201-blocked", "201-late", "201-fault"};

// All ten runs side by side, in key order; the first failure when one fails.
base::Expected<std::vector<Result>, Error> recordBuiltIns(const base::Context& context);

// The text of ui/recordings.js for runs in key order.
std::string recordingsModule(const std::vector<Result>& runs);

}  // namespace ohmbrook::lab
