// Lab runs: one scripted charging session between a simulated station and a one-shot server.
#pragma once

#include <string_view>
#include <variant>

#include "base/context.h"
#include "lab/error.h"
#include "lab/result.h"
#include "lab/settings.h"

namespace ohmbrook::lab {

using RunOutcome = std::variant<Result, Error>;

// The run name with the built-in settings.
RunOutcome run(const base::Context& context, std::string_view runName);
// Validates the settings first ("invalid lab settings"; scenario blocked is never tuned).
RunOutcome custom(const base::Context& context, std::string_view runName, const Settings& settings);
// The common body: 15 s from now at most, everything closed again on every way out.
RunOutcome run(const base::Context& context, std::string_view runName, const Settings& settings);

}  // namespace ohmbrook::lab
