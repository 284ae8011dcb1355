// What a station ID, a password and a certificate common name may look like.
#pragma once

#include <string_view>

namespace ohmbrook::live {

// 1 to 36 of letters, digits, "_", "-" and ".", not beginning with ".".
bool validStationId(std::string_view id);
// 16 to 64 bytes without carriage return, line feed or zero byte.
bool validPassword(std::string_view password);
// 1 to 128 bytes, no white space at either end.
bool validCommonName(std::string_view commonName);
bool valid(std::string_view id, std::string_view password);

// "^[a-zA-Z0-9_]{1,64}$": OCPP action names and error codes.
bool validActionName(std::string_view action);

}  // namespace ohmbrook::live
