// Base64, hex, random values and digests, all through OpenSSL.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/wipe.h"  // random tokens and digested secrets are wiped with base::wipe

namespace ohmbrook::base {

std::string base64Encode(std::string_view bytes);
// Canonical standard alphabet with padding; anything else (white space, stray bits) is refused.
std::optional<std::string> base64Decode(std::string_view text);

std::string hexEncode(std::string_view bytes);

// Bytes from the operating system's secure source; throws when it cannot deliver.
std::string randomBytes(std::size_t count);
// Uniformly chosen characters of `alphabet`.
std::string randomText(std::size_t count, std::string_view alphabet);

using Digest = std::array<std::uint8_t, 32>;
Digest sha256(std::string_view bytes);
// Compares without revealing where the inputs differ.
bool constantTimeEqual(std::string_view a, std::string_view b);
bool constantTimeEqual(const Digest& a, const Digest& b);

}  // namespace ohmbrook::base
