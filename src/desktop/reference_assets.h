// The station catalogue and the vehicle studies built into the program, as compact JSON texts.
#pragma once

#include <string_view>

namespace ohmbrook::desktop {

std::string_view builtInCatalogText();
std::string_view builtInStudiesText();

}  // namespace ohmbrook::desktop
