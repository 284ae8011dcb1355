// ohmbrook: the window, or with --serve the same interface for a local browser.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/serve_shell.h"
#include "app/window_shell.h"

int main(int argc, char** argv) {
  using namespace ohmbrook::app;
  std::string error;
  auto options = parseOptions(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!options) {
    std::fprintf(stderr, "ohmbrook: %s\n%s", error.c_str(), kUsage);
    return 2;
  }
  if (options->help) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (options->version) {
    std::puts("ohmbrook 0.1.0");
    return 0;
  }
  // A built-in file the service cannot use (the report's translations or fonts) stops the start
  // with its reason rather than an abort.
  try {
    if (options->serve) return runServeShell(*options);
    if (!displayAvailable() && options->selfCheck.empty()) {
      std::fputs("ohmbrook: no display; serving the interface to a local browser instead\n", stderr);
      return runServeShell(*options);
    }
    return runWindowShell(*options);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "ohmbrook: %s\n", e.what());
    return 1;
  }
}
