#pragma once

#include <atomic>

#include "desktop/method_table.h"

namespace ohmbrook::desktop {

// One lab run at a time in the process; taken without waiting.
class LabSlot {
 public:
  bool tryTake() { return !taken_.test_and_set(); }
  void giveBack() { taken_.clear(); }

 private:
  std::atomic_flag taken_;
};

// Desk.Simulate and Desk.Custom, both under `slot`.
void registerLabMethods(MethodTable& table, LabSlot& slot);

}  // namespace ohmbrook::desktop
