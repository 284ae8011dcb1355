// The lab central system's answers, call by call, over the loopback connection.
#include <gtest/gtest.h>

#include "lab/capture_line.h"
#include "lab_peer.h"

namespace ohmbrook::lab {
namespace {

using base::Json;
using testing::LabPeer;

// One call and the answer expected to it. Steps are not independent: each meets the state that the
// earlier ones left on the same connection.
struct Step {
  const char* what;
  Json call;         // the payload; the action is in `action`
  const char* action;
  // For an error step this is the bare error code without quotes; for a normal reply it is the
  // exact JSON text of the payload.
  const char* reply;  // the encoded reply after "[3,id," or "[4,id,", without the closing bracket; "" skips the check
  bool error;
};

// Plays all steps over one connection to a fresh server, so the order in the list is part of the
// test. The ids t-1, t-2 and so on make a failure easy to place.
void play(const char* runName, const char* subprotocol, const std::vector<Step>& steps) {
  LabPeer peer(runName);
  peer.connect(subprotocol);
  int n = 0;
  for (const auto& step : steps) {
    std::string id = "t-" + std::to_string(++n);
    Json reply = peer.call(Json::array({2, id, step.action, step.call}));
    // Fatal, because index 2 holds a payload in a reply but a code in an error, so the later
    // checks would make no sense. The message shows the whole reply.
    ASSERT_EQ(reply[0], step.error ? 4 : 3) << step.what << ": " << reply.dump();
    ASSERT_EQ(reply[1], id) << step.what;
    if (step.error) {
      // An error frame has the type 4, the id, the code, a description and a details object. The
      // last two are the same for each refusal.
      EXPECT_EQ(reply.size(), 5u) << step.what;
      EXPECT_EQ(reply[2], step.reply) << step.what;
      EXPECT_EQ(reply[3], "Lab request rejected") << step.what;
      EXPECT_EQ(reply[4], Json::object()) << step.what;
    } else if (*step.reply) {
      // Compares encoded text rather than parsed values, so a change in member order or spacing
      // fails too.
      EXPECT_EQ(encodeFrame(reply[2]), step.reply) << step.what;
    }
  }
}

// Holds just the two members that the boot step needs; the step before it leaves the vendor out
// and is refused.
const Json boot16 = {{"chargePointModel", "M"}, {"chargePointVendor", "V"}};
const Json tag = {{"idTag", "QRTW-MOP"}};

// Follows one session from boot to stop and puts each refusal where only the state or one value is
// wrong. The accepted steps after them also show that a refused call leaves the state alone:
// authorize still works after the early start. An unknown tag is no refusal but a normal reply
// with the status Blocked. The stop uses up the authorization, so the last start fails although
// its payload was accepted before.
TEST(ServerRules16, AnswersAndRefusals) {
  play("normal", "ocpp1.6",
       {
           {"heartbeat before boot", Json::object(), "Heartbeat", "ProtocolError", true},
           {"boot without vendor", {{"chargePointModel", "M"}}, "BootNotification", "FormationViolation", true},
           {"boot", boot16, "BootNotification", "", false},
           {"second boot", boot16, "BootNotification", "FormationViolation", true},
           {"data transfer", {{"vendorId", "x"}}, "DataTransfer", "NotImplemented", true},
           {"status on connector 2", {{"connectorId", 2}, {"status", "Available"}, {"errorCode", "NoError"}},
            "StatusNotification", "FormationViolation", true},
           {"status", {{"connectorId", 1.0}, {"status", "Available"}, {"errorCode", "NoError"}}, "StatusNotification", "{}",
            false},
           {"start before authorize", {{"connectorId", 1}, {"idTag", "QRTW-MOP"}}, "StartTransaction", "ProtocolError", true},
           {"meter values before start", {{"connectorId", 1}, {"transactionId", 391}}, "MeterValues", "ProtocolError", true},
           {"unknown tag", {{"idTag", "OTHER"}}, "Authorize", R"({"idTagInfo":{"status":"Blocked"}})", false},
           {"authorize", tag, "Authorize", R"({"idTagInfo":{"status":"Accepted"}})", false},
           {"start", {{"connectorId", 1}, {"idTag", "QRTW-MOP"}}, "StartTransaction",
            R"({"idTagInfo":{"status":"Accepted"},"transactionId":391})", false},
           {"second start", {{"connectorId", 1}, {"idTag", "QRTW-MOP"}}, "StartTransaction", "ProtocolError", true},
           {"meter values of 392", {{"connectorId", 1}, {"transactionId", 392}}, "MeterValues", "ProtocolError", true},
           {"meter values", {{"connectorId", 1}, {"transactionId", 391}}, "MeterValues", "{}", false},
           {"stop", {{"transactionId", 391}}, "StopTransaction", "{}", false},
           {"stop again", {{"transactionId", 391}}, "StopTransaction", "ProtocolError", true},
           {"start needs a new authorize", {{"connectorId", 1}, {"idTag", "QRTW-MOP"}}, "StartTransaction",
            "ProtocolError", true},
       });
}

// The same tag is accepted in the normal run, so the answer depends on the scenario and not on the
// tag alone.
TEST(ServerRules16, BlockedScenarioRefusesTheRightTag) {
  play("blocked", "ocpp1.6",
       {{"boot", boot16, "BootNotification", "", false},
        {"authorize", tag, "Authorize", R"({"idTagInfo":{"status":"Blocked"}})", false}});
}

// Unlike in 1.6, the reason is required: the test removes it from a copy and expects a refusal.
const Json boot201 = {{"chargingStation", {{"model", "M"}, {"vendorName", "V"}}}, {"reason", "PowerUp"}};
// Both parts count: the same token with the type ISO14443 is answered with Blocked.
const Json token201 = {{"idToken", {{"idToken", "QRTW-MOP"}, {"type", "Local"}}}};

// Builds an event that is valid by default, so a test can change one value and know what caused
// the refusal.
Json event(const char* type, int seqNo, const char* transactionId, int evse = 1) {
  Json payload = {{"eventType", type},
                  {"evse", {{"id", evse}}},
                  {"seqNo", seqNo},
                  {"timestamp", "2026-12-20T08:02:51.15117Z"},
                  {"transactionInfo", {{"transactionId", transactionId}}},
                  {"triggerReason", "Authorized"}};
  // Only Started carries the token, and the reply to it is the one that holds idTokenInfo; Updated
  // and Ended are answered with an empty object.
  if (std::string(type) == "Started") payload["idToken"] = token201["idToken"];
  return payload;
}

// After Started with number 0, five wrong events are refused and Updated with number 1 is still
// accepted, so a refused event uses up no sequence number. In the same way the Started with an
// overlong id does not open a transaction. Once Ended is accepted, even the next number in order
// is refused.
TEST(ServerRules201, AnswersAndRefusals) {
  // Works on a copy, since the shared boot201 must stay complete for the steps that expect
  // success.
  Json noReason = boot201;
  noReason.erase("reason");
  Json badTime = event("Updated", 1, "TX");
  // A space instead of the T makes the time invalid here. An offset is fine: the status step with
  // +01:00 is accepted.
  badTime["timestamp"] = "2026-12-20 08:02:51Z";
  // Here a bad payload gives ProtocolError where the 1.6 server answers FormationViolation; only
  // the unsupported action keeps NotImplemented.
  play("201-normal", "ocpp2.0.1",
       {
           {"heartbeat before boot", Json::object(), "Heartbeat", "ProtocolError", true},
           {"boot without reason", noReason, "BootNotification", "ProtocolError", true},
           {"boot", boot201, "BootNotification", "", false},
           {"second boot", boot201, "BootNotification", "ProtocolError", true},
           {"data transfer", {{"vendorId", "x"}}, "DataTransfer", "NotImplemented", true},
           {"status with a bad time",
            {{"connectorId", 1}, {"connectorStatus", "Occupied"}, {"evseId", 1}, {"timestamp", "yesterday"}},
            "StatusNotification", "ProtocolError", true},
           {"status", {{"connectorId", 1}, {"connectorStatus", "Occupied"}, {"evseId", 1}, {"timestamp", "2026-12-20T08:02:51+01:00"}},
            "StatusNotification", "{}", false},
           {"event before authorize", event("Started", 0, "TX"), "TransactionEvent", "ProtocolError", true},
           {"wrong token type", {{"idToken", {{"idToken", "QRTW-MOP"}, {"type", "ISO14443"}}}}, "Authorize",
            R"({"idTokenInfo":{"status":"Blocked"}})", false},
           {"authorize", token201, "Authorize", R"({"idTokenInfo":{"status":"Accepted"}})", false},
           {"transaction id of 37 characters", event("Started", 0, "0123456789012345678901234567890123456"),
            "TransactionEvent", "ProtocolError", true},
           {"started", event("Started", 0, "TX"), "TransactionEvent", R"({"idTokenInfo":{"status":"Accepted"}})", false},
           {"sequence number 2 after 0", event("Updated", 2, "TX"), "TransactionEvent", "ProtocolError", true},
           {"another transaction", event("Updated", 1, "TY"), "TransactionEvent", "ProtocolError", true},
           {"evse 2", event("Updated", 1, "TX", 2), "TransactionEvent", "ProtocolError", true},
           {"bad time", badTime, "TransactionEvent", "ProtocolError", true},
           {"second started", event("Started", 1, "TX"), "TransactionEvent", "ProtocolError", true},
           {"updated", event("Updated", 1, "TX"), "TransactionEvent", "{}", false},
           {"ended", event("Ended", 2, "TX"), "TransactionEvent", "{}", false},
           {"after ended", event("Updated", 3, "TX"), "TransactionEvent", "ProtocolError", true},
       });
}

}  // namespace
}  // namespace ohmbrook::lab
