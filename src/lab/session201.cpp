#include "lab/session201.h"

#include "base/rfc3339.h"
#include "lab/payload.h"

namespace ohmbrook::lab {
namespace {

using base::Json;

bool validTime(const Json& object, const char* name) {
  const Json* value = member(object, name);
  return value && value->is_string() && base::parseRfc3339(value->get_ref<const std::string&>()).has_value();
}

bool localLabToken(const Json& payload) {
  const Json& token = inner(payload, "idToken");
  return isText(token, "idToken", idTag) && isText(token, "type", "Local");
}

}  // namespace

Answer Session201::handle(const std::string& action, const Json& payload) {
  if (action == "BootNotification") {
    const Json& station = inner(payload, "chargingStation");
    if (booted_ || !present(station, "model") || !present(station, "vendorName") || !present(payload, "reason"))
      return refuse("ProtocolError");
    booted_ = true;
    return accept(acceptedBoot());
  }
  if (action == "Heartbeat") return accept(currentTime());
  if (action == "StatusNotification") {
    if (!isNumber(payload, "connectorId", 1) || !isNumber(payload, "evseId", 1) || !present(payload, "connectorStatus") ||
        !validTime(payload, "timestamp"))
      return refuse("ProtocolError");
    return accept(Json::object());
  }
  if (action == "Authorize") {
    authorized_ = scenario_ != "blocked" && localLabToken(payload);
    return accept({{"idTokenInfo", {{"status", authorized_ ? "Accepted" : "Blocked"}}}});
  }
  if (action == "TransactionEvent") return transactionEvent(payload);
  return refuse("NotImplemented");
}

Answer Session201::transactionEvent(const Json& payload) {
  if (!acceptsEvent(payload)) return refuse("ProtocolError");
  ++count_;
  const std::string& eventType = payload["eventType"].get_ref<const std::string&>();
  Answer answer;
  if (eventType == "Started") answer.payload = {{"idTokenInfo", {{"status", "Accepted"}}}};
  answer.late = eventType == "Updated" && scenario_ == "late" && count_ == settings_.at(lateSample) + 1;
  return answer;
}

bool Session201::acceptsEvent(const Json& payload) {
  const Json* id = member(inner(payload, "transactionInfo"), "transactionId");
  if (!authorized_ || ended_ || !isShortText(id)) return false;
  if (!isNumber(payload, "seqNo", count_)) return false;
  if (!validTime(payload, "timestamp") || !present(payload, "triggerReason")) return false;
  if (!isNumber(inner(payload, "evse"), "id", 1)) return false;
  const std::string& transactionId = id->get_ref<const std::string&>();
  if (isText(payload, "eventType", "Started")) {
    if (!transactionId_.empty() || !localLabToken(payload)) return false;
    transactionId_ = transactionId;
    return true;
  }
  if (!isText(payload, "eventType", "Updated") && !isText(payload, "eventType", "Ended")) return false;
  if (transactionId != transactionId_) return false;
  if (isText(payload, "eventType", "Ended")) ended_ = true;
  return true;
}

}  // namespace ohmbrook::lab
