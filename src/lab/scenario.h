// Run names: an optional "201-" version prefix and one of the five scenarios.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ohmbrook::lab {

struct Scenario {
  std::string name;         // without the prefix: "normal", "gap", "blocked", "fault", "late"
  std::string subprotocol;  // of net::supportedProtocols: "ocpp1.6", or "ocpp2.0.1" for the prefixed names
};

// Empty for anything but the ten run names.
std::optional<Scenario> parseScenario(std::string_view runName);

// Meter samples that the defects hit unless the settings name one.
inline constexpr int gapSample = 4;
inline constexpr int lateSample = 3;
inline constexpr int faultSample = 6;

}  // namespace ohmbrook::lab
