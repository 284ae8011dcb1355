// The OCPP subprotocols the hub and the lab speak, in their significant order.
#pragma once

#include <array>
#include <string_view>

namespace ohmbrook::net {

inline constexpr std::array<std::string_view, 3> supportedProtocols = {"ocpp1.6", "ocpp2.0.1", "ocpp2.1"};

// The first entry selects the OCPP 1.6 payload shapes, the others the 2.x shapes.
inline bool isOcpp16(std::string_view protocol) { return protocol == supportedProtocols[0]; }
inline bool isOcpp21(std::string_view protocol) { return protocol == supportedProtocols[2]; }

}  // namespace ohmbrook::net
