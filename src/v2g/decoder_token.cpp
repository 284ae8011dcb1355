/*
 * Keeps one process-wide flag: an atomic exchange claims it, and the destructor of the hold that
 * still owns it clears it.
 */
#include "v2g/decoder_token.h"

#include <atomic>

namespace ohmbrook::v2g {

namespace {
std::atomic<bool> taken{false};
}  // namespace

DecoderTokenHold::~DecoderTokenHold() {
  if (held_) taken.store(false, std::memory_order_release);
}

std::optional<DecoderTokenHold> takeDecoderToken() {
  if (taken.exchange(true, std::memory_order_acquire)) return std::nullopt;
  return DecoderTokenHold();
}

}  // namespace ohmbrook::v2g
