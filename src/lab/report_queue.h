// The server side's report, handed once from its connection thread to the runner.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "base/context.h"
#include "base/expected.h"
#include "lab/error.h"

namespace ohmbrook::lab {

// The server's recording, or why its side of the run failed.
using ServerReport = base::Expected<std::string, Error>;

// Capacity one: posting never blocks, and only the first post counts.
class ReportQueue {
 public:
  void post(ServerReport report);
  // The report, or empty once `context` ended first.
  std::optional<ServerReport> wait(const base::Context& context);

 private:
  // Shared with the context's wake-up, which may still run after a wait returned.
  struct Slot {
    std::mutex mu;
    std::condition_variable posted;
    std::optional<ServerReport> report;
  };
  std::shared_ptr<Slot> slot_ = std::make_shared<Slot>();
};

}  // namespace ohmbrook::lab
