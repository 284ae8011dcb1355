/*
 * Reads the command line in one pass, then checks which options may stand together. The first
 * problem ends the parse with a message in error and no options. Folders and files named for the
 * serve shell are checked here too, so a mistyped path stops the start instead of failing in a
 * later dialog.
 */
#include "app/options.h"

#include <charconv>
#include <cstdlib>
#include <filesystem>

namespace ohmbrook::app {

const char* const kUsage =
    "usage: ohmbrook                 open the Ohmbrook window\n"
    "       ohmbrook --serve [--port N] [--save-dir DIR] [--pick FILE]... [--open]\n"
    "                                serve the interface to a local browser\n"
    "       ohmbrook --self-check PNG   open the window, check page and bridge, save a snapshot, exit\n"
    "       ohmbrook --help | --version\n";

std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error) {
  Options o;
  bool serveOnly = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Moves i past the value, so the loop doesn't read it as an option. The next argument is taken
    // whatever it looks like: "--port --open" tries to read "--open" as the number.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--serve") {
      o.serve = true;
    } else if (a == "--port") {
      if (!value(v)) return std::nullopt;
      unsigned port = 0;
      auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), port);
      // The whole text must be digits: "80x" stops early at the x and is refused. The range is
      // checked before the cast, which would turn 70000 into 4464.
      if (ec != std::errc() || end != v.data() + v.size() || port > 65535) {
        error = "--port needs a number from 0 to 65535";
        return std::nullopt;
      }
      o.port = static_cast<std::uint16_t>(port);
      serveOnly = true;
    } else if (a == "--save-dir") {
      if (!value(o.saveDir)) return std::nullopt;
      if (!std::filesystem::is_directory(o.saveDir)) {
        error = "--save-dir " + o.saveDir + ": not a folder";
        return std::nullopt;
      }
      serveOnly = true;
    } else if (a == "--pick") {
      if (!value(v)) return std::nullopt;
      if (!std::filesystem::is_regular_file(v)) {
        error = "--pick " + v + ": not a file";
        return std::nullopt;
      }
      o.picks.push_back(v);
      serveOnly = true;
    } else if (a == "--open") {
      o.open = true;
      serveOnly = true;
    } else if (a == "--self-check") {
      if (!value(o.selfCheck)) return std::nullopt;
    } else if (a == "--help" || a == "-h") {
      // Parsing goes on after --help and --version, so a later unknown option is still an error.
      o.help = true;
    } else if (a == "--version") {
      o.version = true;
    } else {
      error = "unknown option " + a;
      return std::nullopt;
    }
  }
  // Checked after the loop, so the order of options doesn't matter: "--port 8080 --serve" is
  // accepted, "--port 8080" alone is not.
  if (serveOnly && !o.serve) {
    error = "--port, --save-dir, --pick and --open go with --serve";
    return std::nullopt;
  }
  if (o.serve && !o.selfCheck.empty()) {
    error = "--self-check opens the window; it does not go with --serve";
    return std::nullopt;
  }
  return o;
}

// A variable that is set but empty counts as no display.
bool displayAvailable() {
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (w && *w);
}

}  // namespace ohmbrook::app
