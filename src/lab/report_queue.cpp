#include "lab/report_queue.h"

namespace ohmbrook::lab {

void ReportQueue::post(ServerReport report) {
  {
    std::lock_guard lock(slot_->mu);
    if (slot_->report) return;
    slot_->report = std::move(report);
  }
  slot_->posted.notify_all();
}

std::optional<ServerReport> ReportQueue::wait(const base::Context& context) {
  std::size_t hook = context.onDone([slot = slot_] {
    std::lock_guard lock(slot->mu);  // so the waiter cannot miss the wake-up between its test and its wait
    slot->posted.notify_all();
  });
  std::optional<ServerReport> taken;
  {
    std::unique_lock lock(slot_->mu);
    slot_->posted.wait(lock, [&] { return slot_->report.has_value() || context.done(); });
    if (slot_->report) taken = std::move(slot_->report);
  }
  context.removeOnDone(hook);
  return taken;
}

}  // namespace ohmbrook::lab
