// The lab's capture lines: envelopes with `frame`, `from`, `ts`, in that order.
#pragma once

#include <string>
#include <string_view>

#include "base/json.h"
#include "base/rfc3339.h"

namespace ohmbrook::lab {

enum class Role { station, server };

const char* roleName(Role role);

// Now in UTC to the microsecond, RFC 3339 with the fraction trimmed.
std::string timestamp();
std::string timestampAt(base::Nanos time);

// One envelope line ending in a line feed; `frame` is embedded as JSON, not as a string.
std::string captureLine(Role from, std::string_view frame, std::string_view ts);

// Compact JSON with object members sorted by name at every level.
std::string encodeFrame(const base::Json& frame);

}  // namespace ohmbrook::lab
