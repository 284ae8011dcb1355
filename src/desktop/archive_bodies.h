// The fixed shapes the archive scan reads from request and reply payloads. Member names match
// without regard to ASCII case, unknown members are ignored, a member of the wrong JSON type
// fails the whole decoding, and of repeated members the last one stays. Null leaves a plain
// field as it was and empties an optional one or a list.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <simdjson.h>

namespace ohmbrook::desktop {

struct ArchiveSchedulePeriod {
  std::int64_t StartPeriod = 0;
  std::optional<double> Limit;
};

struct ArchiveSchedule {
  std::string ChargingRateUnit;
  std::int64_t Duration = 0;
  std::vector<ArchiveSchedulePeriod> ChargingSchedulePeriod;
};

struct ArchiveProfile {
  std::optional<std::int64_t> ChargingProfileId;
  std::optional<std::int64_t> TransactionId;
  std::string ChargingProfilePurpose;
  std::string ChargingProfileKind;
  std::string ValidFrom;
  std::string ValidTo;
  std::int64_t StackLevel = 0;
  ArchiveSchedule ChargingSchedule;
};

// The texts of a body point into the parser's document and last until its next parse: the scan
// uses a body on its own line only, and reuses one body's list for every line.
struct ArchiveSampledValue {
  std::string_view Value, Measurand, Unit, Phase, Location, Format, Context;
};

// Of its SampledValue list only the first value that counts as outlet power is kept (see
// archiveOutletPower); every value is decoded all the same, so a wrong type still fails.
struct ArchiveMeterValue {
  std::string_view Timestamp;
  bool power = false;
  double watts = 0;         // that value in W...
  std::string_view context;  // ...and its Context
};

struct ArchiveBody {
  std::optional<std::int64_t> TransactionId;
  std::optional<std::int64_t> MeterStart;
  std::optional<std::int64_t> MeterStop;
  std::int64_t ConnectorId = 0;
  std::string_view Timestamp;
  std::string_view Reason;
  std::string_view Status;
  std::optional<ArchiveProfile> CsChargingProfiles;
  std::vector<ArchiveMeterValue> MeterValue;
};

struct ArchiveClear {
  std::optional<std::int64_t> Id;
  std::optional<std::int64_t> ConnectorId;
  std::optional<std::int64_t> StackLevel;
  std::string ChargingProfilePurpose;
};

struct ArchiveReplyPayload {
  std::optional<std::int64_t> TransactionId;
  std::string_view Status;  // into the parser's document, as a body's texts
};

// Each returns false when the value does not fit its shape; `out` is then unspecified. A body is
// reset first, keeping the capacity of its list.
bool decodeArchiveBody(simdjson::dom::element value, ArchiveBody& out);
bool decodeArchiveProfile(simdjson::dom::element value, ArchiveProfile& out);
bool decodeArchiveClear(simdjson::dom::element value, ArchiveClear& out);
bool decodeArchiveReply(simdjson::dom::element value, ArchiveReplyPayload& out);

// Scalars under the same rules: an integer must be written as an integer literal within 64 bits.
// Inline, since the scan reads several on every line.
inline bool readArchiveInteger(simdjson::dom::element value, std::int64_t& out) {
  switch (value.type()) {
    case simdjson::dom::element_type::NULL_VALUE: return true;
    case simdjson::dom::element_type::INT64: return value.get(out) == simdjson::SUCCESS;
    default: return false;  // a fraction, an exponent, beyond 64 bits or not a number
  }
}

inline bool readArchiveText(simdjson::dom::element value, std::string_view& out) {
  switch (value.type()) {
    case simdjson::dom::element_type::NULL_VALUE: return true;
    case simdjson::dom::element_type::STRING: return value.get(out) == simdjson::SUCCESS;
    default: return false;
  }
}

inline bool readArchiveText(simdjson::dom::element value, std::string& out) {
  std::string_view text;
  if (!readArchiveText(value, text)) return false;
  if (value.type() == simdjson::dom::element_type::STRING) out = text;  // null leaves it as it was
  return true;
}

}  // namespace ohmbrook::desktop
