// Answers for the page's own files, shared by both shells.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ohmbrook::app {

// Resources only from the page's own origin; no plug-ins, base changes or form posts.
inline constexpr std::string_view kContentSecurityPolicy =
    "default-src 'self'; connect-src 'self'; object-src 'none'; base-uri 'none'; form-action 'none'";

// Where each shell serves the script that provides call(name, ...args).
inline constexpr std::string_view kBridgePath = "/ohmbrook/bridge.js";

// The built-in bridge scripts, served at kBridgePath by their shells.
inline constexpr std::string_view kWindowBridgeFile = "/ohmbrook/window-bridge.js";
inline constexpr std::string_view kServeBridgeFile = "/ohmbrook/serve-bridge.js";

struct StaticFile {
  std::string_view bytes;
  std::string contentType;
};

// The built-in file for a request path (query ignored, "/" is the page index).
std::optional<StaticFile> findUiFile(std::string_view target);

// The same, with the shell's own bridge script at kBridgePath.
std::optional<StaticFile> findPageFile(std::string_view target, std::string_view bridgeScript);

std::string contentTypeFor(std::string_view path);

// True when every built-in file the page and the two shells need is present.
bool uiComplete();

// The two bridge scripts (empty when not built in; uiComplete() tells).
std::string_view desktopBridgeScript();
std::string_view serveBridgeScript();

}  // namespace ohmbrook::app
