// The fixed shapes the archive scan reads from request and reply payloads. Member names match
// without regard to ASCII case, unknown members are ignored, a member of the wrong JSON type
// fails the whole decoding, and of repeated members the last one stays. Null leaves a plain
// field as it was and empties an optional one or a list.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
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

struct ArchiveSampledValue {
  std::string Value, Measurand, Unit, Phase, Location, Format, Context;
};

struct ArchiveMeterValue {
  std::string Timestamp;
  std::vector<ArchiveSampledValue> SampledValue;
};

struct ArchiveBody {
  std::optional<std::int64_t> TransactionId;
  std::optional<std::int64_t> MeterStart;
  std::optional<std::int64_t> MeterStop;
  std::int64_t ConnectorId = 0;
  std::string Timestamp;
  std::string Reason;
  std::string Status;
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
  std::string Status;
};

// Each returns false when the value does not fit its shape; `out` is then unspecified.
bool decodeArchiveBody(simdjson::dom::element value, ArchiveBody& out);
bool decodeArchiveProfile(simdjson::dom::element value, ArchiveProfile& out);
bool decodeArchiveClear(simdjson::dom::element value, ArchiveClear& out);
bool decodeArchiveReply(simdjson::dom::element value, ArchiveReplyPayload& out);

// Scalars under the same rules: an integer must be written as an integer literal within 64 bits.
bool readArchiveInteger(simdjson::dom::element value, std::int64_t& out);
bool readArchiveText(simdjson::dom::element value, std::string& out);

}  // namespace ohmbrook::desktop
