#include "lab/session16.h"

#include "lab/payload.h"

namespace ohmbrook::lab {

using base::Json;

Answer Session16::handle(const std::string& action, const Json& payload) {
  if (action == "BootNotification") {
    if (booted_ || !present(payload, "chargePointModel") || !present(payload, "chargePointVendor"))
      return refuse("FormationViolation");
    booted_ = true;
    return accept(acceptedBoot());
  }
  if (action == "Heartbeat") return accept(currentTime());
  if (action == "StatusNotification") {
    if (!isNumber(payload, "connectorId", 1) || !present(payload, "status") || !present(payload, "errorCode"))
      return refuse("FormationViolation");
    return accept(Json::object());
  }
  if (action == "Authorize") {
    authorized_ = scenario_ != "blocked" && isText(payload, "idTag", idTag);
    return accept({{"idTagInfo", {{"status", authorized_ ? "Accepted" : "Blocked"}}}});
  }
  if (action == "StartTransaction") {
    if (!authorized_ || transactionOpen_ || !isNumber(payload, "connectorId", 1) || !isText(payload, "idTag", idTag))
      return refuse("ProtocolError");
    transactionOpen_ = true;
    return accept({{"idTagInfo", {{"status", "Accepted"}}}, {"transactionId", labTransactionId}});
  }
  if (action == "MeterValues") return meterValues(payload);
  if (action == "StopTransaction") {
    if (!transactionOpen_ || !isNumber(payload, "transactionId", labTransactionId)) return refuse("ProtocolError");
    transactionOpen_ = false;
    authorized_ = false;
    return accept(Json::object());
  }
  return refuse("NotImplemented");
}

Answer Session16::meterValues(const Json& payload) {
  if (!transactionOpen_ || !isNumber(payload, "transactionId", labTransactionId) || !isNumber(payload, "connectorId", 1))
    return refuse("ProtocolError");
  Answer answer;
  answer.late = scenario_ == "late" && meterCount_ == settings_.at(lateSample) - 1;
  ++meterCount_;
  return answer;
}

}  // namespace ohmbrook::lab
