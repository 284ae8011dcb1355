// Reading a file the user chose in an open dialog.
#pragma once

#include <cstddef>
#include <string>

#include "base/expected.h"

namespace ohmbrook::desktop {

// The bytes of a regular file of at most `maxBytes`, never through a symbolic link and never
// waiting on a pipe or device put in its place; "invalid analysis data" otherwise.
base::Expected<std::string> readChosenFile(const std::string& path, std::size_t maxBytes);

}  // namespace ohmbrook::desktop
