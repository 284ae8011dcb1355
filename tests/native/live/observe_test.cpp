/*
 * Feeds decoded station messages to observe and checks what they leave in a RunRecord: connector
 * states, event counts, the heartbeat mark and the contract verdict. The record's protocol decides
 * how a message is read, so the same action can count under one OCPP version and be ignored under
 * another. A second group calls contractCheck directly with certificates made for the test.
 */
#include <gtest/gtest.h>

#include "live/observe.h"
#include "net/test_certificates.h"

namespace ohmbrook::live {
namespace {

using namespace std::chrono_literals;

// Sets nothing but the protocol, which has to be in place before the first message.
RunRecord runOn(const std::string& protocol) {
  RunRecord record;
  record.run.protocol = protocol;
  return record;
}

// Wraps the payload, given as raw JSON, in a call frame with the fixed ID "1". The assertion
// leaves only this helper, so a bad frame is reported and the test goes on.
void send(RunRecord& record, const std::string& action, const std::string& payload) {
  auto frame = decodeFrame("[2,\"1\",\"" + action + "\"," + payload + "]");
  ASSERT_TRUE(frame) << payload;
  observe(record, *frame, action, base::nowUtc());
}

// Ports are keyed by EVSE and connector, with EVSE 0 on OCPP 1.6. Three of the five messages
// count: connector 1.5 is no whole number and "Broken" is no known status. "NoError" is stored as
// an empty code, and an unlisted code as "Unknown".
TEST(Observe, Ocpp16StatusNotification) {
  RunRecord record = runOn("ocpp1.6");
  send(record, "StatusNotification", R"({"connectorId":0,"status":"Available","errorCode":"NoError"})");
  send(record, "StatusNotification", R"({"connectorId":1,"status":"Faulted","errorCode":"GroundFailure"})");
  send(record, "StatusNotification", R"({"connectorId":2,"status":"Faulted","errorCode":"EVCommunicationErrorX"})");
  send(record, "StatusNotification", R"({"connectorId":1.5,"status":"Available"})");
  send(record, "StatusNotification", R"({"connectorId":3,"status":"Broken"})");
  ASSERT_EQ(record.ports.size(), 3u);
  EXPECT_EQ(record.ports.at({0, 0}).errorCode, "");
  EXPECT_EQ(record.ports.at({0, 1}).errorCode, "GroundFailure");
  EXPECT_EQ(record.ports.at({0, 2}).errorCode, "Unknown");
}

// EVSE 0 and a missing EVSE are both dropped, so one port remains, at {1, 2}. An errorCode is not
// taken over on this version.
TEST(Observe, Ocpp201StatusNotificationNeedsEvseAndConnector) {
  RunRecord record = runOn("ocpp2.0.1");
  send(record, "StatusNotification", R"({"connectorId":1,"evseId":0,"connectorStatus":"Available"})");
  send(record, "StatusNotification", R"({"connectorId":1,"connectorStatus":"Available"})");
  send(record, "StatusNotification", R"({"connectorId":2,"evseId":1,"connectorStatus":"Occupied","errorCode":"X"})");
  ASSERT_EQ(record.ports.size(), 1u);
  EXPECT_EQ(record.ports.at({1, 2}).state, "Occupied");
  EXPECT_EQ(record.ports.at({1, 2}).errorCode, "");
}

// The 129th connector is dropped, but a full table still takes new states for connectors it holds,
// as 128 shows.
TEST(Observe, KeepsAtMost128ConnectorsAndCountsEvents) {
  RunRecord record = runOn("ocpp1.6");
  for (int i = 1; i <= 129; ++i)
    send(record, "StatusNotification", R"({"connectorId":)" + std::to_string(i) + R"(,"status":"Available"})");
  EXPECT_EQ(record.ports.size(), 128u);
  send(record, "StatusNotification", R"({"connectorId":128,"status":"Charging"})");
  EXPECT_EQ(record.ports.at({0, 128}).state, "Charging");

  send(record, "NotifyEvent", R"({"eventData":[{},{}]})");
  send(record, "SecurityEventNotification", "{}");
  send(record, "Heartbeat", "{}");
  EXPECT_EQ(record.counts.events, 0) << "NotifyEvent does not count on OCPP 1.6";
  EXPECT_EQ(record.counts.securityEvents, 1);
  EXPECT_TRUE(record.beat);

  RunRecord v2 = runOn("ocpp2.1");
  // One message with three entries adds 3: the entries are counted, not the messages.
  send(v2, "NotifyEvent", R"({"eventData":[{},{},{}]})");
  EXPECT_EQ(v2.counts.events, 3);
}

class Contract : public ::testing::Test {
 protected:
  std::string check(const std::string& certificatePem, const std::string& idToken,
                    base::Nanos at = base::nowUtc()) {
    base::Json payload = base::Json::object();
    // An empty text leaves the member out altogether, which is a different case from a certificate
    // that cannot be read.
    if (!certificatePem.empty()) payload["certificate"] = certificatePem;
    base::Json token = {{"idToken", idToken}, {"type", "eMAID"}};
    return contractCheck(payload, token, at);
  }
  ohmbrook::testing::TestCertificate ca = ohmbrook::testing::makeTestCertificate({.commonName = "V2G Root", .isCA = true});
  ohmbrook::testing::TestCertificate contract =
      ohmbrook::testing::makeTestCertificate({.commonName = "DE-ABC-C123456789-X"}, &ca);
};

// Case and hyphens do not matter: "deabc-c123456789x" and the name "DE-ABC-C123456789-X" both come
// down to DEABCC123456789X. Blank space before the PEM is accepted, and a CA certificate is not.
// The token "x" does not match the name, yet the last two rows report the dates, so validity is
// judged before identity.
TEST_F(Contract, Outcomes) {
  EXPECT_EQ(check("", "DEABCC123456789X"), "No contract certificate");
  EXPECT_EQ(check("garbage", "x"), "Invalid certificate");
  EXPECT_EQ(check(ca.pem(), "x"), "Invalid certificate");
  EXPECT_EQ(check("  \n" + contract.pem(), "deabc-c123456789x"), "Identity matches, trust unchecked");
  EXPECT_EQ(check(contract.pem(), "DEABCC123456789Y"), "eMAID mismatch");
  EXPECT_EQ(check(contract.pem(), ""), "eMAID mismatch");
  EXPECT_EQ(check(contract.pem(), "x", base::nowUtc() + std::chrono::hours(3)), "Expired certificate");
  EXPECT_EQ(check(contract.pem(), "x", base::nowUtc() - std::chrono::hours(1)), "Certificate not yet valid");
}

TEST_F(Contract, AuthorizeSetsTheRunsContractOn2xOnly) {
  // Writing the PEM as JSON escapes its line breaks, which a JSON string may not contain as they
  // are.
  std::string payload = R"({"certificate":)" + base::writeJson(contract.pem()) +
                        R"(,"idToken":{"idToken":"DEABCC123456789X","type":"eMAID"}})";
  RunRecord v16 = runOn("ocpp1.6");
  send(v16, "Authorize", payload);
  EXPECT_EQ(v16.contract, "");
  RunRecord v201 = runOn("ocpp2.0.1");
  send(v201, "Authorize", payload);
  EXPECT_EQ(v201.contract, "Identity matches, trust unchecked");
}

}  // namespace
}  // namespace ohmbrook::live
