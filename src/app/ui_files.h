// The interface files built into the executable.
#pragma once

#include <string_view>
#include <vector>

namespace ohmbrook::app {

struct UiFile {
  std::string_view path;  // "/index.html", "/desk.js", ...
  std::string_view bytes;
};

const std::vector<UiFile>& uiFiles();

}  // namespace ohmbrook::app
