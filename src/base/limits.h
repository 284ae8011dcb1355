// Base's hard limits in one place, each with the reason for its value.
#pragma once

#include <cstddef>

namespace ohmbrook::base {

// JSON nesting a reader accepts unless its caller asks for less: far deeper than any document
// we exchange, and shallow enough for the recursive writer and member sorter.
inline constexpr std::size_t maxJsonDepth = 512;

}  // namespace ohmbrook::base
