#include "live/replies.h"

#include <array>
#include <string_view>

#include "live/listed.h"
#include "net/ocpp_protocols.h"
#include "live/station_rules.h"

namespace ohmbrook::live {
namespace {

using base::Json;

constexpr std::array<std::string_view, 5> emptyOnAll = {"MeterValues", "StatusNotification", "LogStatusNotification",
                                                        "SecurityEventNotification", "FirmwareStatusNotification"};
constexpr std::array<std::string_view, 2> emptyOn16 = {"DiagnosticsStatusNotification",
                                                       "SignedFirmwareStatusNotification"};
constexpr std::array<std::string_view, 9> emptyOn2x = {
    "NotifyEvent",           "NotifyReport",           "NotifyChargingLimit",
    "ClearedChargingLimit",  "NotifyDisplayMessages",  "NotifyMonitoringReport",
    "ReportChargingProfiles", "ReservationStatusUpdate", "PublishFirmwareStatusNotification"};
constexpr std::array<std::string_view, 4> emptyOn21 = {"NotifyDERAlarm", "ReportDERControl", "NotifyDERStartStop",
                                                       "NotifyPriorityCharging"};

Json blocked() { return Json{{"status", "Blocked"}}; }

// The CALLRESULT payload, or nothing when the table has no entry for this protocol.
std::optional<Json> payloadFor(const std::string& action, const std::string& protocol, const Json& request,
                               const std::string& currentTime, std::int64_t interval) {
  bool v16 = net::isOcpp16(protocol);
  if (action == "BootNotification") return Json{{"currentTime", currentTime}, {"interval", interval}, {"status", "Accepted"}};
  if (action == "Heartbeat") return Json{{"currentTime", currentTime}};
  if (action == "Authorize") return v16 ? Json{{"idTagInfo", blocked()}} : Json{{"idTokenInfo", blocked()}};
  if (action == "TransactionEvent" && !v16) {
    auto token = request.find("idToken");
    if (token != request.end() && !token->is_null()) return Json{{"idTokenInfo", blocked()}};
    return Json::object();
  }
  if (action == "StopTransaction" && v16) return Json::object();
  if (listed(emptyOnAll, action) || (v16 && listed(emptyOn16, action)) || (!v16 && listed(emptyOn2x, action)) ||
      (net::isOcpp21(protocol) && listed(emptyOn21, action)))
    return Json::object();
  return std::nullopt;
}

}  // namespace

bool resultError(const Frame& frame, const std::string& protocol) {
  return net::isOcpp21(protocol) && frame.size() == 5 && isMessageType(frame, 5) && frame[2].is_string() &&
         validActionName(frame[2].get_ref<const std::string&>()) && frame[3].is_string();
}

base::Expected<Frame> centralReply(const std::string& protocol, const Frame& request, const std::string& currentTime,
                                   std::int64_t interval) {
  const std::string& action = request[2].get_ref<const std::string&>();
  bool v16 = net::isOcpp16(protocol);
  if ((action == "StopTransaction" && !v16) || (action == "TransactionEvent" && v16))
    return base::unexpected("Check OCPP version");
  auto payload = payloadFor(action, protocol, request[3], currentTime, interval);
  if (payload) return Json::array({3, request[1], *payload});
  return Json::array({4, request[1], "NotSupported", "Observation only", Json::object()});
}

}  // namespace ohmbrook::live
