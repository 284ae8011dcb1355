// Files of the findings report built into the program: the translations and the fonts.
#pragma once

#include <string_view>

namespace ohmbrook::desktop {

// The bytes built in under `name`, or empty when there is none.
std::string_view reportAsset(std::string_view name);

}  // namespace ohmbrook::desktop
