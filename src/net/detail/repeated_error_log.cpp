/*
 * Thins out repeated messages by exact text: with a quiet period of one minute, reports at 0, 10,
 * 20 and 70 seconds log two lines, the second ending in "(2 more since the last report)".
 */
#include "net/detail/repeated_error_log.h"

#include <utility>

#include "base/log.h"

namespace ohmbrook::net {

RepeatedErrorLog::RepeatedErrorLog(std::chrono::steady_clock::duration quiet, Sink sink)
    : quiet_(quiet), sink_(sink ? std::move(sink) : Sink(base::logError)) {}

void RepeatedErrorLog::report(const std::string& message) {
  auto now = std::chrono::steady_clock::now();
  std::string line;
  {
    std::lock_guard lock(mu_);
    auto [it, first] = seen_.try_emplace(message);
    Seen& seen = it->second;
    if (!first && now - seen.logged < quiet_) {
      ++seen.repeats;
      return;
    }
    line = message;
    if (seen.repeats > 0) {
      line += " (";
      line += std::to_string(seen.repeats);
      line += " more since the last report)";
    }
    seen = {now, 0};
  }
  // Called after mu_ is released, so a slow sink does not hold up other reporters at the lock.
  sink_(line);
}

}  // namespace ohmbrook::net
