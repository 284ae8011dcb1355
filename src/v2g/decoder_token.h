// One vehicle-side read at a time in the process; a second caller is refused, not queued.
#pragma once

#include <optional>

namespace ohmbrook::v2g {

// Holding one means holding the token; it goes back when the hold ends.
class DecoderTokenHold {
 public:
  DecoderTokenHold(DecoderTokenHold&& other) noexcept : held_(other.held_) { other.held_ = false; }
  DecoderTokenHold(const DecoderTokenHold&) = delete;
  DecoderTokenHold& operator=(const DecoderTokenHold&) = delete;
  DecoderTokenHold& operator=(DecoderTokenHold&&) = delete;
  ~DecoderTokenHold();

 private:
  friend std::optional<DecoderTokenHold> takeDecoderToken();
  DecoderTokenHold() = default;
  bool held_ = true;
};

// The token without waiting, or nothing when another read holds it.
std::optional<DecoderTokenHold> takeDecoderToken();

}  // namespace ohmbrook::v2g
