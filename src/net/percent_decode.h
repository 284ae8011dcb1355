// Percent-decoding of URL parts.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ohmbrook::net {

// Every "%" followed by two hex digits becomes that byte; nothing when an escape is malformed.
std::optional<std::string> percentDecode(std::string_view text);

}  // namespace ohmbrook::net
