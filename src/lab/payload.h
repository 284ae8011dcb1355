// Reading members of OCPP payloads the way both lab sides judge them.
#pragma once

#include <string_view>

#include "base/json.h"

namespace ohmbrook::lab {

inline constexpr const char* chargePointModel = "Loopback-11";
inline constexpr const char* vendorName = "Ohmbrook";
inline constexpr const char* idTag = "QRTW-MOP";
inline constexpr int heartbeatInterval = 60;

// The member of that exact name, or null; also null when `object` is no object.
const base::Json* member(const base::Json& object, std::string_view name);
// Exists and is not null.
bool present(const base::Json& object, std::string_view name);
// A JSON number equal to `value` (1 and 1.0 alike).
bool isNumber(const base::Json& object, std::string_view name, double value);
// A text equal to `value`.
bool isText(const base::Json& object, std::string_view name, std::string_view value);
// The object member `outer` holds, or null.
const base::Json& inner(const base::Json& object, std::string_view outer);
// Text of 1 to maxIdLength characters.
bool isShortText(const base::Json* value);

}  // namespace ohmbrook::lab
