// One pass over a station archive: "station: frame" lines in, the report out.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

#include "base/expected.h"
#include "desktop/archive_report.h"

namespace ohmbrook::desktop {

// Fills up to `size` bytes of `into`; 0 at the end of the input, negative when reading failed.
using ArchiveReader = std::function<std::ptrdiff_t(char* into, std::size_t size)>;

// Fails with "line N: invalid analysis data" naming the line the scan stopped at.
base::Expected<ArchiveReport> scanArchive(const ArchiveReader& read);
base::Expected<ArchiveReport> scanArchive(std::string_view text);

}  // namespace ohmbrook::desktop
