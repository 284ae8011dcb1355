// The server side's result, handed once from its connection thread to the runner.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "base/context.h"
#include "lab/error.h"

namespace ohmbrook::lab {

struct Outcome {
  std::string log;  // the server's recording
  Error err;
};

// Capacity one: posting never blocks, and only the first post counts.
class OutcomeQueue {
 public:
  void post(Outcome outcome);
  // The outcome, or empty once `context` ended first.
  std::optional<Outcome> wait(const base::Context& context);

 private:
  // Shared with the context's wake-up, which may still run after a wait returned.
  struct Slot {
    std::mutex mu;
    std::condition_variable posted;
    std::optional<Outcome> outcome;
  };
  std::shared_ptr<Slot> slot_ = std::make_shared<Slot>();
};

}  // namespace ohmbrook::lab
