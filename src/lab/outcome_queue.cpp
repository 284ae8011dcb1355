#include "lab/outcome_queue.h"

namespace ohmbrook::lab {

void OutcomeQueue::post(Outcome outcome) {
  {
    std::lock_guard lock(slot_->mu);
    if (slot_->outcome) return;
    slot_->outcome = std::move(outcome);
  }
  slot_->posted.notify_all();
}

std::optional<Outcome> OutcomeQueue::wait(const base::Context& context) {
  std::size_t hook = context.onDone([slot = slot_] {
    std::lock_guard lock(slot->mu);  // so the waiter cannot miss the wake-up between its test and its wait
    slot->posted.notify_all();
  });
  std::optional<Outcome> taken;
  {
    std::unique_lock lock(slot_->mu);
    slot_->posted.wait(lock, [&] { return slot_->outcome.has_value() || context.done(); });
    if (slot_->outcome) taken = std::move(slot_->outcome);
  }
  context.removeOnDone(hook);
  return taken;
}

}  // namespace ohmbrook::lab
