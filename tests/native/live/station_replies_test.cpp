/*
 * Checks two decisions of the station client without a network: stationReply turns a central
 * system's request into a reply frame, and dialOutcome turns a failed dial into a reason and a
 * choice to retry. Both are run over tables whose rows pin down one rule each. Replies are
 * compared as encoded text, so a change in member order fails as much as a change in content.
 */
#include <gtest/gtest.h>

#include "base/json.h"
#include "live/client_outcome.h"
#include "live/station_replies.h"

namespace ohmbrook::live {
namespace {

using base::Json;

struct ReplyCase {
  const char* why;
  const char* protocol;
  const char* request;
  const char* reply;
};

TEST(StationReply, ConfigurationVariablesAndTheRest) {
  // This string and the next are named variables because the table stores bare pointers obtained
  // with c_str(); they have to outlive the loop over the cases.
  const std::string tooManyKeys = [] {
    Json keys = Json::array();
    // Counting from 0 to 128 gives 129 keys, one more than the 128 that the station itself reports
    // as GetConfigurationMaxKeys.
    for (int i = 0; i < 129; ++i) keys.push_back("K" + std::to_string(i));
    return base::writeJson(Json::array({2, "1", "GetConfiguration", Json{{"key", keys}}}));
  }();
  // One key of 51 letters, so the list's size is in order and the key's length is what gets it
  // refused.
  const std::string longKey = R"([2,"1","GetConfiguration",{"key":[")" + std::string(51, 'k') + R"("]}])";
  // An unknown name is an ordinary result, listed in unknownKey or given its own attributeStatus,
  // while a malformed list fails the request as a whole, even after a good entry. The component is
  // judged before the variable: an evse object makes OCPPCommCtrlr an unknown component, but a
  // null evse counts as none, so there the variable "Enabled" is what is unknown. An absent
  // attributeType stays absent in the result, whereas a null one is an error.
  const ReplyCase cases[] = {
      {"empty key list: the three known keys", "ocpp1.6", R"([2,"1","GetConfiguration",{"key":[]}])",
       R"([3,"1",{"configurationKey":[{"key":"HeartbeatInterval","readonly":true,"value":"42"},{"key":"NumberOfConnectors","readonly":true,"value":"1"},{"key":"GetConfigurationMaxKeys","readonly":true,"value":"128"}],"unknownKey":[]}])"},
      {"no key member: the same", "ocpp1.6", R"([2,"1","GetConfiguration",{}])",
       R"([3,"1",{"configurationKey":[{"key":"HeartbeatInterval","readonly":true,"value":"42"},{"key":"NumberOfConnectors","readonly":true,"value":"1"},{"key":"GetConfigurationMaxKeys","readonly":true,"value":"128"}],"unknownKey":[]}])"},
      {"one known, one unknown, in request order", "ocpp1.6",
       R"([2,"1","GetConfiguration",{"key":["MeterValueSampleInterval","NumberOfConnectors"]}])",
       R"([3,"1",{"configurationKey":[{"key":"NumberOfConnectors","readonly":true,"value":"1"}],"unknownKey":["MeterValueSampleInterval"]}])"},
      {"key not a list", "ocpp1.6", R"([2,"1","GetConfiguration",{"key":"HeartbeatInterval"}])",
       R"([4,"1","FormationViolation","Invalid key list",{}])"},
      {"a key that is no text", "ocpp1.6", R"([2,"1","GetConfiguration",{"key":[7]}])",
       R"([4,"1","FormationViolation","Invalid key list",{}])"},
      {"129 keys", "ocpp1.6", tooManyKeys.c_str(), R"([4,"1","FormationViolation","Invalid key list",{}])"},
      {"a key of 51 bytes", "ocpp1.6", longKey.c_str(), R"([4,"1","FormationViolation","Invalid key list",{}])"},
      {"GetVariables on 1.6", "ocpp1.6", R"([2,"1","GetVariables",{}])",
       R"([4,"1","NotSupported","Observation only",{}])"},
      {"GetConfiguration on 2.0.1", "ocpp2.0.1", R"([2,"1","GetConfiguration",{}])",
       R"([4,"1","NotSupported","Observation only",{}])"},
      {"the heartbeat interval", "ocpp2.0.1",
       R"([2,"1","GetVariables",{"getVariableData":[{"component":{"name":"OCPPCommCtrlr"},"variable":{"name":"HeartbeatInterval"},"attributeType":"Actual"}]}])",
       R"([3,"1",{"getVariableResult":[{"attributeStatus":"Accepted","attributeType":"Actual","attributeValue":"42","component":{"name":"OCPPCommCtrlr"},"variable":{"name":"HeartbeatInterval"}}]}])"},
      {"another attribute type", "ocpp2.1",
       R"([2,"1","GetVariables",{"getVariableData":[{"component":{"name":"OCPPCommCtrlr"},"variable":{"name":"HeartbeatInterval"},"attributeType":"Target"}]}])",
       R"([3,"1",{"getVariableResult":[{"attributeStatus":"NotSupportedAttributeType","attributeType":"Target","component":{"name":"OCPPCommCtrlr"},"variable":{"name":"HeartbeatInterval"}}]}])"},
      {"another component, an evse, another variable, kept as received", "ocpp2.0.1",
       R"([2,"1","GetVariables",{"getVariableData":[{"component":{"name":"EVSE","x":1},"variable":{"name":"Power"}},{"component":{"name":"OCPPCommCtrlr","evse":{"id":1}},"variable":{"name":"HeartbeatInterval"}},{"component":{"name":"OCPPCommCtrlr","evse":null},"variable":{"name":"Enabled"}}]}])",
       R"([3,"1",{"getVariableResult":[{"attributeStatus":"UnknownComponent","component":{"name":"EVSE","x":1},"variable":{"name":"Power"}},{"attributeStatus":"UnknownComponent","component":{"evse":{"id":1},"name":"OCPPCommCtrlr"},"variable":{"name":"HeartbeatInterval"}},{"attributeStatus":"UnknownVariable","component":{"evse":null,"name":"OCPPCommCtrlr"},"variable":{"name":"Enabled"}}]}])"},
      {"an empty list", "ocpp2.0.1", R"([2,"1","GetVariables",{"getVariableData":[]}])",
       R"([4,"1","FormationViolation","Invalid variable list",{}])"},
      {"an entry without names spoils the whole request", "ocpp2.0.1",
       R"([2,"1","GetVariables",{"getVariableData":[{"component":{"name":"OCPPCommCtrlr"},"variable":{"name":"HeartbeatInterval"}},7]}])",
       R"([4,"1","FormationViolation","Invalid variable list",{}])"},
      {"a null attribute type", "ocpp2.0.1",
       R"([2,"1","GetVariables",{"getVariableData":[{"component":{"name":"OCPPCommCtrlr"},"variable":{"name":"HeartbeatInterval"},"attributeType":null}]}])",
       R"([4,"1","FormationViolation","Invalid variable list",{}])"},
      {"anything else", "ocpp1.6", R"([2,"9","RemoteStartTransaction",{"idTag":"A"}])",
       R"([4,"9","NotSupported","Observation only",{}])"},
  };
  // The request passes through parsing, stationReply and encoding. The 42 is the heartbeat
  // interval in seconds and comes back in the rows as the text "42".
  for (const auto& c : cases)
    EXPECT_EQ(encodeFrame(stationReply(c.protocol, base::parseJson(c.request), 42)), c.reply) << c.why;
}

TEST(DialOutcome, ReasonsAndWhichOnesAreRetried) {
  using net::ErrorKind;
  // The error's parts, not a net::Error: GCC 12's release optimiser misreads a braced table of them.
  struct Case {
    ErrorKind kind;
    const char* text;
    int httpStatus;
    // Decides the fate of a refused connection: at 0 it ends the session, at 1 the same error is
    // retried. A wrong address thus fails at once, while an endpoint that was reached before gets
    // another chance.
    std::size_t attempt;
    // Selects the advice when credentials are turned down: the row without an identity is told to
    // check the password, the one with an identity the certificate's CN.
    bool identity;
    std::string reason;
    bool retry;
  };
  // Refused, timed-out and reset connections are retried after the first attempt, as they may
  // pass. Certificate problems, HTTP answers, failed lookups and failed TLS handshakes are not.
  // "Check endpoint" occurs on both sides, so the reason alone does not tell whether a retry
  // follows. A 302 is not followed as a redirect; it ends as "Handshake failed".
  const Case cases[] = {
      {ErrorKind::tlsCertificateRequired, "remote error: tls: certificate required", 0, 1, false, "Client certificate required", false},
      {ErrorKind::tlsUnknownAuthority, "x509", 0, 1, false, "Check TLS certificate", false},
      {ErrorKind::tlsVerification, "x509", 0, 1, false, "Check TLS certificate", false},
      {ErrorKind::httpStatus, "", 401, 1, false, "Check ID and password", false},
      {ErrorKind::httpStatus, "", 403, 1, true, "Check ID and certificate CN", false},
      {ErrorKind::httpStatus, "", 404, 1, false, "Check endpoint", false},
      {ErrorKind::httpStatus, "", 302, 1, false, "Handshake failed", false},
      {ErrorKind::connectionRefused, "refused", 0, 0, false, "Check endpoint", false},
      {ErrorKind::connectionRefused, "refused", 0, 1, false, "Check endpoint", true},
      {ErrorKind::timeout, "timeout", 0, 2, false, "Check endpoint", true},
      {ErrorKind::connectionReset, "reset", 0, 3, false, "Check endpoint", true},
      {ErrorKind::other, "lookup: no address", 0, 1, false, "Check endpoint", false},
      {ErrorKind::tls, "tls: handshake failure", 0, 1, false, "Check endpoint", false},
  };
  for (const auto& c : cases) {
    net::Error error{c.kind, c.text};
    // The status is set apart from kind and text, and stays 0 in rows where no HTTP answer
    // arrived.
    error.httpStatus = c.httpStatus;
    AttemptEnd end = dialOutcome(error, c.attempt, c.identity);
    EXPECT_EQ(end.reason, c.reason) << c.text << " " << c.httpStatus;
    EXPECT_EQ(end.retry, c.retry) << c.text << " attempt " << c.attempt;
  }
}

}  // namespace
}  // namespace ohmbrook::live
