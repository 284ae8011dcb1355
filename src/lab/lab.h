// Lab runs: one scripted charging session between a simulated station and a one-shot server.
#pragma once

#include <string_view>

#include "base/context.h"
#include "base/expected.h"
#include "lab/error.h"
#include "lab/result.h"
#include "lab/settings.h"

namespace ohmbrook::lab {

// The run name with the built-in settings.
base::Expected<Result, Error> run(const base::Context& context, std::string_view runName);
// Validates the settings first (checkCustom), then runs.
base::Expected<Result, Error> custom(const base::Context& context, std::string_view runName, const Settings& settings);
// The common body: 15 s from now at most, everything closed again on every way out.
base::Expected<Result, Error> run(const base::Context& context, std::string_view runName, const Settings& settings);

}  // namespace ohmbrook::lab
