// One line of a station archive split into its station name and frame text, both trimmed, with
// the line's own checks: a colon, a name of 1 to 128 bytes without spaces or tabs, and valid
// UTF-8 before the frame (the frame's own UTF-8 is the JSON parser's to check).
#pragma once

#include <string_view>

namespace ohmbrook::desktop {

enum class ArchiveLine { blank, split, bad };

// `raw` is a line without its line feed; a carriage return at its end is dropped. The common
// plain line is split in one pass, every other by the general rules. Reads up to seven bytes
// past `raw`, which must be readable (the scan's buffer is padded for its parser anyway).
ArchiveLine splitArchiveLine(std::string_view raw, std::string_view& name, std::string_view& frame);

// The general rules alone: the same answer for every line, and the fuzzer's check of the first.
ArchiveLine splitArchiveLineGenerally(std::string_view raw, std::string_view& name, std::string_view& frame);

}  // namespace ohmbrook::desktop
