// The station scripts against a central system that answers like the lab's but can be made to
// misbehave on one action, over the real loopback connection.
#include <gtest/gtest.h>

#include <functional>

#include "lab/error.h"
#include "lab/server_rules.h"
#include "lab/station_scripts.h"
#include "net/dial.h"
#include "net/test_server.h"
#include "recording_lines.h"

namespace ohmbrook::lab {
namespace {

using base::Json;

// Rewrites the reply to a call of `action` before it is sent.
using Tamper = std::function<void(const std::string& action, net::Message& reply)>;

class RogueCentralSystem {
 public:
  RogueCentralSystem(const char* runName, Tamper tamper)
      : scenario_(*parseScenario(runName)),
        tamper_(std::move(tamper)),
        http_([this](net::UpgradeRequest& request) { serve(request); }) {}
  // Ends the served connection before the server waits for its thread.
  ~RogueCentralSystem() { context_.cancel(); }

  // Runs the station script on a fresh connection; an empty error when it ran to its end.
  Error charge(std::string* recording = nullptr) {
    net::DialOptions dialing;
    dialing.url = http_.url("ws", "/LAB-01");
    dialing.deadline = net::Clock::now() + std::chrono::seconds(30);
    dialing.subprotocol = scenario_.subprotocol;
    net::DialResult dialed = net::dial(context_, dialing);
    if (!dialed.socket) throw std::runtime_error(dialed.error.text);
    dialed.socket->setReadLimit(messageLimit);
    StationEndpoint station(context_, *dialed.socket, builtInSettings());
    base::Expected<void, Error> charged = lab::charge(station, scenario_);
    if (recording) *recording = station.recording();
    return charged ? Error{} : charged.error();
  }

 private:
  void serve(net::UpgradeRequest& request) {
    auto [socket, error] = request.upgrade(context_, scenario_.subprotocol);
    if (!socket) return;
    std::unique_ptr<ServerRules> rules = rulesFor(scenario_, builtInSettings());
    auto deadline = [] { return net::Clock::now() + std::chrono::seconds(30); };
    for (net::Message message; !socket->read(context_, deadline(), message);) {
      Json call = base::parseJson(message.payload);
      const std::string action = call[2].get<std::string>();
      Answer answer = rules->handle(action, call[3]);
      net::Message reply{net::MessageKind::text,
                         answer.errorCode.empty()
                             ? encodeFrame(Json::array({3, call[1], answer.payload}))
                             : encodeFrame(Json::array({4, call[1], answer.errorCode, "Lab request rejected", Json::object()}))};
      tamper_(action, reply);
      if (socket->write(context_, deadline(), reply.payload, reply.kind)) return;
    }
  }

  base::Context context_ = base::Context::background().withTimeout(std::chrono::seconds(60));
  Scenario scenario_;
  Tamper tamper_;
  ohmbrook::testing::TestServer http_;
};

// Replaces the reply to `action` with `text`, "%ID%" standing for the call's id.
Tamper replyWith(std::string action, std::string text, net::MessageKind kind = net::MessageKind::text) {
  return [=](const std::string& called, net::Message& reply) {
    if (called != action) return;
    std::string id = base::parseJson(reply.payload)[1].get<std::string>();
    std::string out = text;
    if (auto at = out.find("%ID%"); at != std::string::npos) out.replace(at, 4, id);
    reply = net::Message{kind, out};
  };
}

TEST(StationScripts, RunToTheirEndAgainstAFaithfulCentralSystem) {
  for (const char* name : {"normal", "201-normal"}) {
    RogueCentralSystem central(name, [](const std::string&, net::Message&) {});
    EXPECT_EQ(central.charge().text, "") << name;
  }
}

TEST(StationScripts, FailOnEveryReplyThatDoesNotFitTheScript) {
  struct Case {
    const char* what;
    const char* runName;
    Tamper tamper;
  };
  const std::string big(70000, 'x');
  const Case cases[] = {
      {"boot pending", "normal", replyWith("BootNotification", R"([3,"%ID%",{"currentTime":"2026-12-20T08:00:00Z","interval":60,"status":"Pending"}])")},
      {"boot pending 2.0.1", "201-normal", replyWith("BootNotification", R"([3,"%ID%",{"status":"Rejected"}])")},
      {"reply to another id", "normal", replyWith("Heartbeat", R"([3,"lab-99",{}])")},
      {"call error", "normal", replyWith("Heartbeat", R"([4,"%ID%","InternalError","x",{}])")},
      {"payload not an object", "normal", replyWith("Heartbeat", R"([3,"%ID%",[]])")},
      {"four elements", "normal", replyWith("Heartbeat", R"([3,"%ID%",{},{}])")},
      {"id as a number", "normal", replyWith("Heartbeat", R"([3,1,{}])")},
      {"result type 2", "normal", replyWith("Heartbeat", R"([2,"%ID%",{}])")},
      {"not an array", "normal", replyWith("Heartbeat", R"({"a":1,"b":2,"c":3})")},
      {"not JSON", "normal", replyWith("Heartbeat", "[3,")},
      {"binary reply", "normal", replyWith("Heartbeat", R"([3,"%ID%",{}])", net::MessageKind::binary)},
      {"unknown authorization status", "normal", replyWith("Authorize", R"([3,"%ID%",{"idTagInfo":{"status":"Invalid"}}])")},
      {"authorization without status", "201-normal", replyWith("Authorize", R"([3,"%ID%",{}])")},
      {"transaction id as text", "normal",
       replyWith("StartTransaction", R"([3,"%ID%",{"idTagInfo":{"status":"Accepted"},"transactionId":"391"}])")},
      {"transaction refused", "normal",
       replyWith("StartTransaction", R"([3,"%ID%",{"idTagInfo":{"status":"Blocked"},"transactionId":391}])")},
      {"started event refused", "201-normal",
       replyWith("TransactionEvent", R"([3,"%ID%",{"idTokenInfo":{"status":"Blocked"}}])")},
      {"token info without a status", "201-normal", replyWith("TransactionEvent", R"([3,"%ID%",{"idTokenInfo":null}])")},
  };
  for (const auto& c : cases) {
    RogueCentralSystem central(c.runName, c.tamper);
    EXPECT_EQ(central.charge().text, "unexpected lab protocol response") << c.what;
  }

  // A reply above the read limit ends the script with the transport's error.
  RogueCentralSystem central("normal", replyWith("Heartbeat", R"([3,"%ID%",{"pad":")" + big + "\"}]"));
  EXPECT_EQ(central.charge().network.kind, net::ErrorKind::messageTooLarge);
}

TEST(StationScripts, EchoTheServersTransactionIdAsReceived) {
  RogueCentralSystem central(
      "normal", replyWith("StartTransaction", R"([3,"%ID%",{"idTagInfo":{"status":"Accepted"},"transactionId":4711}])"));
  std::string recording;
  // The faithful rules then refuse the unknown transaction, which the script must not accept.
  EXPECT_EQ(central.charge(&recording).text, "unexpected lab protocol response");
  auto meterValues = testing::calls(testing::recordedLines(recording), "MeterValues");
  ASSERT_EQ(meterValues.size(), 1u);
  EXPECT_EQ(meterValues[0][3]["transactionId"], 4711);
}

}  // namespace
}  // namespace ohmbrook::lab
