/*
 * Decides the central system's answer to a station's request from the action name and the protocol
 * alone, keeping no state between calls. centralReply first turns away transaction messages of the
 * wrong protocol generation, then asks payloadFor for a payload and wraps it with the request's
 * own id. An action without a payload gets an error reply instead, and the connection can go on.
 * resultError stands apart: it recognises a frame that reports a problem with an earlier result
 * and that callers must not answer.
 */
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
// These apply to whatever is not 1.6, so a 2.1 station gets this list as well as the one below.
constexpr std::array<std::string_view, 9> emptyOn2x = {
    "NotifyEvent",           "NotifyReport",           "NotifyChargingLimit",
    "ClearedChargingLimit",  "NotifyDisplayMessages",  "NotifyMonitoringReport",
    "ReportChargingProfiles", "ReservationStatusUpdate", "PublishFirmwareStatusNotification"};
constexpr std::array<std::string_view, 4> emptyOn21 = {"NotifyDERAlarm", "ReportDERControl", "NotifyDERStartStop",
                                                       "NotifyPriorityCharging"};

// Objects are built member by member, in sorted order: an initializer list would copy every
// value once more, and a reply is built for every call.
Json withMember(Json object, const char* name, Json value) {
  // The pair goes straight to the end, without sorting or a search for the same name, so callers
  // must add each name once and in sorted order, as in currentTime, interval, status.
  object.get_ref<Json::object_t&>().emplace_back(name, std::move(value));
  return object;
}
Json member(const char* name, Json value) { return withMember(Json::object(), name, std::move(value)); }

// No token is ever accepted: an authorization request gets this status whatever it carries.
Json blocked() { return member("status", "Blocked"); }

// The CALLRESULT payload, or nothing when the table has no entry for this protocol.
std::optional<Json> payloadFor(const std::string& action, const std::string& protocol, const Json& request,
                               const std::string& currentTime, std::int64_t interval) {
  bool v16 = net::isOcpp16(protocol);
  if (action == "BootNotification")
    return withMember(withMember(member("currentTime", currentTime), "interval", interval), "status", "Accepted");
  if (action == "Heartbeat") return member("currentTime", currentTime);
  if (action == "Authorize") return member(v16 ? "idTagInfo" : "idTokenInfo", blocked());
  // A token verdict is returned just when the event carries a token; an absent or null idToken
  // gets an empty object.
  if (action == "TransactionEvent" && !v16) {
    auto token = request.find("idToken");
    if (token != request.end() && !token->is_null()) return member("idTokenInfo", blocked());
    return Json::object();
  }
  if (action == "StopTransaction" && v16) return Json::object();
  // The lists add up by protocol: 1.6 uses the first two, 2.0.1 the first and third, and 2.1 the
  // first, third and fourth.
  if (listed(emptyOnAll, action) || (v16 && listed(emptyOn16, action)) || (!v16 && listed(emptyOn2x, action)) ||
      (net::isOcpp21(protocol) && listed(emptyOn21, action)))
    return Json::object();
  return std::nullopt;
}

}  // namespace

// The size is tested before any element is read. The id and the details are not looked at here.
bool resultError(const Frame& frame, const std::string& protocol) {
  return net::isOcpp21(protocol) && frame.size() == 5 && isMessageType(frame, 5) && frame[2].is_string() &&
         validActionName(frame[2].get_ref<const std::string&>()) && frame[3].is_string();
}

// The request must already be known to have four elements with text in the third, since they are
// read here without a check.
base::Expected<Frame> centralReply(const std::string& protocol, const Frame& request, const std::string& currentTime,
                                   std::int64_t interval) {
  const std::string& action = request[2].get_ref<const std::string&>();
  bool v16 = net::isOcpp16(protocol);
  // StopTransaction on 2.x or TransactionEvent on 1.6 means the station speaks another version
  // than the one agreed, so the caller gets an end reason instead of a "NotSupported" reply.
  if ((action == "StopTransaction" && !v16) || (action == "TransactionEvent" && v16))
    return base::unexpected("Check OCPP version");
  auto payload = payloadFor(action, protocol, request[3], currentTime, interval);
  if (payload) {
    // Filled by hand so that the payload is moved in, not copied.
    Frame reply = Json::array();
    auto& items = reply.get_ref<Json::array_t&>();
    items.reserve(3);
    items.emplace_back(3);
    items.push_back(request[1]);
    items.push_back(std::move(*payload));
    return reply;
  }
  return Json::array({4, request[1], "NotSupported", "Observation only", Json::object()});
}

}  // namespace ohmbrook::live
