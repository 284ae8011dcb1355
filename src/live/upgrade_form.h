// What an upgrade request must look like before a station's credentials are even compared.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "net/websocket_server.h"

namespace ohmbrook::live {

// The path less one trailing "/".
std::string withoutTrailingSlash(std::string path);

// "/" + id, "/ocpp/" + id or "/OCPP/" + id, exactly.
bool pathNamesStation(std::string_view path, std::string_view id);

// GET, no Origin (or an empty one), no query, and a path naming the station.
bool wellFormedUpgrade(const net::UpgradeRequest& request, std::string_view id);

// The first token the station offers, in its order, that the hub speaks (compared with case).
std::optional<std::string> chooseProtocol(const std::optional<std::string>& offer);

}  // namespace ohmbrook::live
