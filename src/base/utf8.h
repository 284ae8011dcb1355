// UTF-8 checks shared by the JSON writer and the readers of outside text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ohmbrook::base {

// Length of the valid UTF-8 sequence at text[i] (1 for ASCII), or 0 when none starts there.
std::size_t utf8SequenceLength(std::string_view text, std::size_t i);

// Whether every byte of the text belongs to a valid sequence.
bool validUtf8(std::string_view text);

// The text with every byte that starts no valid sequence replaced by U+FFFD.
std::string replaceInvalidUtf8(std::string_view text);

}  // namespace ohmbrook::base
