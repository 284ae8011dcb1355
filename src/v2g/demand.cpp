/*
 * Picks a demand record out of a decoded tree. demandOf sends ISO 15118-20 trees to chargeLoop and
 * the others to currentDemand. Both find children by name, narrow the values to 32 bits and give
 * nothing when a part they need is missing or out of range. Both also tie the context to the first
 * session they take and refuse documents of another one, so the order of calls matters. Fields
 * that a message does not fill stay 0.
 */
#include "v2g/demand.h"

#include <limits>
#include <string_view>
#include <variant>

namespace ohmbrook::v2g {

namespace {

// Accepts null and passes it on, so lookups can be nested and checked once at the end. Among
// children of the same name the first one wins.
const exi::Node* child(const exi::Node* node, std::string_view name) {
  if (node == nullptr) return nullptr;
  for (const exi::Node& c : node->children)
    if (c.name == name) return &c;
  return nullptr;
}

// A signed 32-bit value of an integer, boolean or enumeration node (its index).
std::optional<std::int32_t> number(const exi::Node* node) {
  if (node == nullptr) return std::nullopt;
  constexpr std::int64_t lowest = std::numeric_limits<std::int32_t>::min();
  constexpr std::int64_t highest = std::numeric_limits<std::int32_t>::max();
  // The range is checked before the cast, so 2147483648 gives nothing instead of wrapping to a
  // negative number.
  if (const auto* v = std::get_if<std::int64_t>(&node->value); v && *v >= lowest && *v <= highest)
    return static_cast<std::int32_t>(*v);
  if (const auto* v = std::get_if<std::uint64_t>(&node->value); v && *v <= static_cast<std::uint64_t>(highest))
    return static_cast<std::int32_t>(*v);
  if (const auto* v = std::get_if<bool>(&node->value)) return *v ? 1 : 0;
  if (const auto* v = std::get_if<exi::Enumerated>(&node->value); v && v->index <= static_cast<std::uint32_t>(highest))
    return static_cast<std::int32_t>(v->index);
  return std::nullopt;
}

// Value and exponent of a physical value (Multiplier) or rational number (Exponent) into two fields.
bool putScaled(const exi::Node* node, std::string_view exponentName, Demand& d, std::size_t value, std::size_t exponent) {
  const auto v = number(child(node, "Value"));
  const auto e = number(child(node, exponentName));
  // Both numbers must be there before either is stored, so a failure leaves the record as it was.
  // A value of 1205 with exponent -1 is kept as these two integers and not multiplied out.
  if (!v || !e) return false;
  d[value] = *v;
  d[exponent] = *e;
  return true;
}

// ResponseCode and the three limit flags of a response.
bool putStationFlags(const exi::Node* body, Demand& d) {
  const auto code = number(child(body, "ResponseCode"));
  const auto current = number(child(body, "EVSECurrentLimitAchieved"));
  const auto power = number(child(body, "EVSEPowerLimitAchieved"));
  const auto voltage = number(child(body, "EVSEVoltageLimitAchieved"));
  if (!code || !current || !power || !voltage) return false;
  d[kResponseCode] = *code;
  d[kCurrentLimit] = *current;
  d[kPowerLimit] = *power;
  d[kVoltageLimit] = *voltage;
  return true;
}

// Gives the ID only when it is binary and exactly 8 bytes long. The pointer leads into the tree,
// so a caller must copy the bytes it wants to keep.
const Bytes* sessionIDOf(const exi::Node* header) {
  const exi::Node* id = child(header, "SessionID");
  if (id == nullptr) return nullptr;
  const auto* bytes = std::get_if<std::vector<std::uint8_t>>(&id->value);
  return bytes != nullptr && bytes->size() == 8 ? bytes : nullptr;
}

// DIN 70121 and ISO 15118-2: V2G_Message with Header and Body.
std::optional<Demand> currentDemand(const exi::Node& root, bool request, DecoderContext& context) {
  // Every message that decodes follows the session, demand message or not.
  const Bytes* session = sessionIDOf(child(&root, "Header"));
  if (session == nullptr) return std::nullopt;
  // The ID is stored before the body is looked at, so a message that yields no demand can still
  // set the session for the rest of the read.
  if (!context.seenSession) {
    context.seenSession = true;
    context.sessionID = *session;
  } else if (*session != context.sessionID) {
    return std::nullopt;
  }
  const exi::Node* body = child(child(&root, "Body"), request ? "CurrentDemandReq" : "CurrentDemandRes");
  if (body == nullptr) return std::nullopt;
  const exi::Node* current = child(body, request ? "EVTargetCurrent" : "EVSEPresentCurrent");
  const exi::Node* unit = child(current, "Unit");
  // The unit is optional in DIN 70121 and must be there all the same.
  if (unit == nullptr) return std::nullopt;
  // The symbol is compared by name, so the check does not depend on its index in the schema's
  // enumeration.
  const auto* symbol = std::get_if<exi::Enumerated>(&unit->value);
  if (symbol == nullptr || symbol->name != "A") return std::nullopt;
  Demand d{};
  if (!putScaled(current, "Multiplier", d, kCurrent, kCurrentExponent)) return std::nullopt;
  if (!request && !putStationFlags(body, d)) return std::nullopt;
  return d;
}

struct ModeElement {
  std::string_view name;
  std::int32_t mode;
};
// In the order the modes are checked.
constexpr ModeElement kRequestModes[] = {{"Scheduled_DC_CLReqControlMode", kScheduled},
                                         {"BPT_Scheduled_DC_CLReqControlMode", kBptScheduled},
                                         {"Dynamic_DC_CLReqControlMode", kDynamic},
                                         {"BPT_Dynamic_DC_CLReqControlMode", kBptDynamic}};
// Responses try the dynamic modes first, requests the scheduled ones. The order decides only when
// a message holds more than one mode element: the first match in the table is taken.
constexpr ModeElement kResponseModes[] = {{"Dynamic_DC_CLResControlMode", kDynamic},
                                          {"BPT_Dynamic_DC_CLResControlMode", kBptDynamic},
                                          {"Scheduled_DC_CLResControlMode", kScheduled},
                                          {"BPT_Scheduled_DC_CLResControlMode", kBptScheduled}};

// ISO 15118-20 DC: DC_ChargeLoopReq or DC_ChargeLoopRes as the document's root.
std::optional<Demand> chargeLoop(const exi::Node& root, bool request, DecoderContext& context) {
  if (root.name != (request ? "DC_ChargeLoopReq" : "DC_ChargeLoopRes")) return std::nullopt;
  const exi::Node* modeNode = nullptr;
  std::int32_t mode = kNoMode;
  for (const ModeElement& m : request ? std::span(kRequestModes) : std::span(kResponseModes)) {
    if ((modeNode = child(&root, m.name)) != nullptr) {
      mode = m.mode;
      break;
    }
  }
  if (modeNode == nullptr) return std::nullopt;
  const bool dynamic = mode == kDynamic || mode == kBptDynamic;
  Demand d{};
  if (dynamic) {
    const char* charge = request ? "EVMaximumChargePower" : "EVSEMaximumChargePower";
    const char* discharge = request ? "EVMaximumDischargePower" : "EVSEMaximumDischargePower";
    if (!putScaled(child(modeNode, charge), "Exponent", d, kChargePower, kChargePowerExponent)) return std::nullopt;
    // Discharge power is required in the bidirectional dynamic mode alone; in the plain dynamic
    // mode its two fields stay 0.
    if (mode == kBptDynamic &&
        !putScaled(child(modeNode, discharge), "Exponent", d, kDischargePower, kDischargePowerExponent))
      return std::nullopt;
  }
  // A dynamic request passes without a target current and leaves kCurrent at 0, while a response
  // needs its flags and present current in every mode.
  if (request) {
    if (!dynamic && !putScaled(child(modeNode, "EVTargetCurrent"), "Exponent", d, kCurrent, kCurrentExponent))
      return std::nullopt;
  } else if (!putStationFlags(&root, d) ||
             !putScaled(child(&root, "EVSEPresentCurrent"), "Exponent", d, kCurrent, kCurrentExponent)) {
    return std::nullopt;
  }
  // The session comes last here, so an incomplete message cannot set it, unlike in currentDemand.
  // The first accepted message also fixes the control mode: after one in mode 1, a message of the
  // same session in mode 3 gives nothing.
  const Bytes* session = sessionIDOf(child(&root, "Header"));
  if (session == nullptr) return std::nullopt;
  if (!context.seenSession) {
    context.seenSession = true;
    context.sessionID = *session;
    context.mode = mode;
  } else if (*session != context.sessionID || mode != context.mode) {
    return std::nullopt;
  }
  d[kControlMode] = mode;
  return d;
}

}  // namespace

std::optional<Demand> demandOf(const exi::Node& root, Schema schema, bool request, DecoderContext& context) {
  return schema == Schema::iso20 ? chargeLoop(root, request, context) : currentDemand(root, request, context);
}

}  // namespace ohmbrook::v2g
