// The DIN 70121 protocol negotiation at the start of a conversation.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

namespace ohmbrook::v2g {

// supportedAppProtocolReq offering only the DIN 70121 message set.
inline constexpr std::array<std::uint8_t, 34> kDinNegotiationRequest = {
    0x80, 0x00, 0xdb, 0xab, 0x93, 0x71, 0xd3, 0x23, 0x4b, 0x71, 0xd1, 0xb9, 0x81, 0x89, 0x91, 0x89,
    0xd1, 0x91, 0x81, 0x89, 0x91, 0xd2, 0x6b, 0x9b, 0x3a, 0x23, 0x2b, 0x30, 0x02, 0x00, 0x00, 0x04,
    0x00, 0x40};
// supportedAppProtocolRes accepting it.
inline constexpr std::array<std::uint8_t, 4> kDinNegotiationResponse = {0x80, 0x40, 0x00, 0x40};

inline bool isDinNegotiationRequest(std::span<const std::uint8_t> payload) {
  return payload.size() == kDinNegotiationRequest.size() &&
         std::equal(payload.begin(), payload.end(), kDinNegotiationRequest.begin());
}
inline bool isDinNegotiationResponse(std::span<const std::uint8_t> payload) {
  return payload.size() == kDinNegotiationResponse.size() &&
         std::equal(payload.begin(), payload.end(), kDinNegotiationResponse.begin());
}

}  // namespace ohmbrook::v2g
