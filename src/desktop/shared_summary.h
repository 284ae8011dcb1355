// The shared summary "Ohmbrook/1": line numbers, kinds, sources, known actions and finding names
// of a capture's frames, and nothing that identifies a station, a message or a moment.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/expected.h"
#include "base/json.h"

namespace ohmbrook::desktop {

inline constexpr std::string_view kSummaryFormat = "Ohmbrook/1";

// The actions a summary may name; every other action is written as "Other".
inline constexpr std::array<std::string_view, 27> kSummaryActions{
    "Heartbeat",          "BootNotification",        "StatusNotification",      "StartTransaction",
    "StopTransaction",    "TransactionEvent",        "MeterValues",             "Authorize",
    "RemoteStartTransaction", "RemoteStopTransaction", "RequestStartTransaction", "RequestStopTransaction",
    "Reset",              "ChangeAvailability",      "SetChargingProfile",      "ClearChargingProfile",
    "DataTransfer",       "NotifyPeriodicEventStream", "NotifyEvent",           "NotifyReport",
    "NotifyMonitoringReport", "NotifyChargingLimit", "ClearedChargingLimit",    "LogStatusNotification",
    "SecurityEventNotification", "NotifyDERAlarm",   "ReportDERControl",
};

struct SummaryEvent {
  std::int64_t line = 0;
  std::int64_t kind = 0;
  std::string source;
  std::string action;
  std::int64_t pair = 0;
  std::int64_t match = 0;
  std::int64_t replyB = 0;
  std::optional<std::vector<std::string>> issues;  // absent stays absent when written again
};

// Members matched without regard to case; a wrong JSON type throws base::JsonError.
void decodeValue(const base::Json& json, SummaryEvent& out);

struct SharedSummary {
  std::string format;
  std::optional<std::vector<SummaryEvent>> events;
};

// Reads a summary and checks every rule; any failure is "invalid summary".
base::Expected<SharedSummary> decodeSummary(std::string_view text);

// Two-space indented JSON, members in their declared order; absent lists as null.
std::string writeSummary(const SharedSummary& summary);

}  // namespace ohmbrook::desktop
