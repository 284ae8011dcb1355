/*
 * Writes each message to standard error as one timestamped line with its level.
 */
#include "base/log.h"

#include <cstdio>
#include <mutex>
#include <string>

#include "base/rfc3339.h"

namespace ohmbrook::base {
namespace {

void write(std::string_view level, std::string_view message) {
  static std::mutex mu;
  std::string line = formatRfc3339(nowUtc()) + " ohmbrook " + std::string(level) + ": " + std::string(message) + "\n";
  // The line is built before locking, so threads wait only for the output, and their lines do not
  // mix.
  std::lock_guard lock(mu);
  std::fputs(line.c_str(), stderr);
  std::fflush(stderr);
}

}  // namespace

void logError(std::string_view message) { write("error", message); }
void logInfo(std::string_view message) { write("info", message); }

}  // namespace ohmbrook::base
