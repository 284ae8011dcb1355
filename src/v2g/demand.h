// One decoded demand message: the few values the pairing reads, checked against the session.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <span>

#include "base/expected.h"
#include "v2g/exi/decoder.h"
#include "v2g/record.h"

namespace ohmbrook::v2g {

// The message set a read decodes.
enum class Schema { din = 0, iso2 = 1, iso20 = 2 };

// Field positions of a decoded demand record.
enum DemandField : std::size_t {
  kCurrent,            // EVTargetCurrent of a request, EVSEPresentCurrent of a response
  kCurrentExponent,
  kResponseCode,
  kCurrentLimit,       // EVSECurrentLimitAchieved
  kPowerLimit,         // EVSEPowerLimitAchieved
  kVoltageLimit,       // EVSEVoltageLimitAchieved
  kControlMode,        // ISO 15118-20 only
  kChargePower,        // maximum charge power (dynamic modes)
  kChargePowerExponent,
  kDischargePower,     // maximum discharge power (bidirectional dynamic mode)
  kDischargePowerExponent,
  kDemandFields,
};
using Demand = std::array<std::int32_t, kDemandFields>;

// ISO 15118-20 control modes; DIN 70121 and ISO 15118-2 have none.
enum ControlMode : std::int32_t { kNoMode = 0, kScheduled = 1, kBptScheduled = 2, kDynamic = 3, kBptDynamic = 4 };

// What one read remembers between its messages: the session it follows.
struct DecoderContext {
  bool seenSession = false;
  Bytes sessionID;
  std::int32_t mode = kNoMode;
  std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max();
};

// The demand record of one decoded document, or nothing when it is not the demand message asked
// for or belongs to another session than the one seen.
std::optional<Demand> demandOf(const exi::Node& root, Schema schema, bool request, DecoderContext& context);

// Decodes one EXI document of 1 to 4096 bytes inside the read's context. Fails only when the
// read's deadline passed; a document that does not decode exactly gives nothing.
base::Expected<std::optional<Demand>> decode(std::span<const std::uint8_t> exi, Schema schema, bool request,
                                              DecoderContext& context);

}  // namespace ohmbrook::v2g
