// The command line of the ohmbrook executable.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ohmbrook::app {

struct Options {
  bool serve = false;
  std::uint16_t port = 0;          // 0: a free port
  std::string saveDir;             // headless save dialogs write here
  std::vector<std::string> picks;  // headless open dialogs answer these in order
  bool open = false;               // hand the address to xdg-open
  std::string selfCheck;           // window self-check: snapshot path
  bool help = false;
  bool version = false;

  bool headlessDialogs() const { return !saveDir.empty() || !picks.empty(); }
};

// Fills `error` and returns nothing when the command line is not understood.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error);

extern const char* const kUsage;

// DISPLAY or WAYLAND_DISPLAY is set.
bool displayAvailable();

}  // namespace ohmbrook::app
