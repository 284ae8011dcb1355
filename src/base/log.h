// Diagnostics for the person running the program, on standard error.
#pragma once

#include <string_view>

namespace ohmbrook::base {

void logError(std::string_view message);
void logInfo(std::string_view message);

}  // namespace ohmbrook::base
