/*
 * Runs the Hub as a station client against an in-process CentralSystem over TLS, and runs its
 * virtual lab, where the hub supplies both sides. A test hands the central system a script to play
 * on a connection, starts the hub with dial, connect or connectPrivate, waits for a state, then
 * checks the runs, the recording or what the script read. Scripts store what they read in locals
 * captured by reference, so these are declared ahead of the central system and compared once the
 * hub's status shows that the exchange is over. connectPrivate takes the roots that make the test
 * certificate trusted.
 */
#include <gtest/gtest.h>

#include <thread>

#include "base/encoding.h"
#include "base/json.h"
#include "live/central_system.h"
#include "live/hub.h"
#include "live/live_station.h"
#include "net/test_certificates.h"

namespace ohmbrook::live {
namespace {

using namespace std::chrono_literals;
using base::Json;
using testing::CentralConnection;
using testing::CentralSystem;
using testing::passwordA;
using testing::waitForStatus;

// Short waits so that reconnects and reply deadlines play out in a test's time.
HubTimings quick() {
  HubTimings timings;
  timings.dial = 10s;
  timings.replyWait = 5s;
  // First step of a doubling wait: successive reconnects come at least 100, 200 and 400 ms after
  // the attempt before.
  timings.reconnectDelay = 100ms;
  return timings;
}

// Both conditions have to hold. An attempt that has ended while another is still due is not taken
// for the end of the session as long as the address is set.
bool stopped(const Status& status) { return status.doctor != "Connecting" && status.doctor != "Connected" && status.address.empty(); }

// Waits until the client session has ended and returns the final status.
Status finished(const Hub& hub) { return waitForStatus(hub, stopped); }

// Gives one entry per connection attempt, so comparing the whole vector checks the reasons and the
// number of attempts together. A single entry proves that no reconnect took place.
std::vector<std::string> states(const Status& status) {
  std::vector<std::string> out;
  for (const auto& run : status.runs) out.push_back(run.state);
  return out;
}

// Accepts the boot with `payload`, then hands the connection to `then`.
CentralSystem::Script bootWith(Json payload, std::function<void(CentralConnection&)> then = {}) {
  // Payload and continuation are captured by value because the script runs later, after bootWith
  // and its arguments are gone.
  return [payload, then](CentralConnection& connection) {
    Json boot = connection.read();
    // A read that brings no frame yields something other than an array; there is then no id to
    // answer.
    if (!boot.is_array()) return;
    // The reply has to echo the id of the boot request. A different id ends the run as "Unexpected
    // response", as a case further down shows.
    connection.send(Json::array({3, boot[1], payload}));
    if (then) then(connection);
  };
}

// With 30 seconds between heartbeats, tests using this reply are over before the first one is due,
// so no heartbeat gets mixed into their exchange.
const Json accepted = Json{{"currentTime", "2026-01-01T00:00:00Z"}, {"interval", 30}, {"status", "Accepted"}};

TEST(StationClient, SettingsOutsideTheFormsAreRefusedBeforeAnyConnection) {
  const std::string good = "wss://127.0.0.1:9/ocpp/CP1";
  struct Case {
    const char* why;
    std::string url, id, password, protocol;
  };
  // Each row departs from the good settings in one respect, so a refusal can be put down to that.
  // The long URL, for example, has 18 + 1010 + 4 = 1032 bytes and still ends with the ID.
  const Case cases[] = {
      {"user information", "wss://me@127.0.0.1:9/ocpp/CP1", "CP1", passwordA, "ocpp1.6"},
      {"a query", good + "?a=1", "CP1", passwordA, "ocpp1.6"},
      {"a fragment", good + "#top", "CP1", passwordA, "ocpp1.6"},
      {"scheme ws", "ws://127.0.0.1:9/ocpp/CP1", "CP1", passwordA, "ocpp1.6"},
      {"path not ending with the ID", "wss://127.0.0.1:9/ocpp/CP12", "CP1", passwordA, "ocpp1.6"},
      {"ID only as a suffix of the last segment", "wss://127.0.0.1:9/ocpp/XCP1", "CP1", passwordA, "ocpp1.6"},
      {"no host", "wss:///ocpp/CP1", "CP1", passwordA, "ocpp1.6"},
      {"over 1024 bytes", "wss://127.0.0.1:9/" + std::string(1010, 'a') + "/CP1", "CP1", passwordA, "ocpp1.6"},
      {"ID starting with a dot", "wss://127.0.0.1:9/ocpp/.CP1", ".CP1", passwordA, "ocpp1.6"},
      {"ID of 37 characters", "wss://127.0.0.1:9/" + std::string(37, 'A'), std::string(37, 'A'), passwordA, "ocpp1.6"},
      {"password of 15 bytes", good, "CP1", "fifteen-bytes!!", "ocpp1.6"},
      {"password of 65 bytes", good, "CP1", std::string(65, 'p'), "ocpp1.6"},
      {"password with a line feed", good, "CP1", "correct-horse\nbattery", "ocpp1.6"},
      {"unknown protocol", good, "CP1", passwordA, "ocpp2.0"},
      {"protocol in other case", good, "CP1", passwordA, "OCPP1.6"},
  };
  for (const auto& c : cases) {
    // A new hub for each row makes the empty run list speak for that row alone: refused settings
    // leave no trace of an attempt.
    Hub hub;
    EXPECT_FALSE(hub.dial(c.url, c.id, c.password, c.protocol)) << c.why;
    EXPECT_FALSE(hub.connect(c.url, c.id, c.password, c.protocol, std::nullopt, true)) << c.why;
    EXPECT_TRUE(hub.snapshot().runs.empty()) << c.why;
  }

  auto identity = testing::makeTestCertificate({.commonName = "CP1", .clientUse = true}).identity();
  Hub hub;
  // An identity and a password exclude each other; neither quietly wins. Likewise connectPrivate
  // refuses an absent or empty pool rather than falling back to other roots.
  EXPECT_FALSE(hub.connect(good, "CP1", passwordA, "ocpp1.6", identity, false)) << "identity and a password";
  EXPECT_FALSE(hub.connect(good, "CP1", "", "ocpp1.6", net::Identity{}, false)) << "identity without certificate";
  EXPECT_FALSE(hub.connectPrivate(good, "CP1", passwordA, "ocpp1.6", std::nullopt, false, std::nullopt)) << "no pool";
  EXPECT_FALSE(hub.connectPrivate(good, "CP1", passwordA, "ocpp1.6", std::nullopt, false, net::TrustPool{}))
      << "empty pool";
  EXPECT_TRUE(hub.snapshot().runs.empty());
  // The URL's scheme compares in lower case, and one trailing "/" is allowed.
  EXPECT_TRUE(hub.dial("WSS://127.0.0.1:9/ocpp/CP1/", "CP1", passwordA, "ocpp1.6"));
  // dial() returned true because the settings were acceptable, not because anything answered. The
  // outcome of the attempt arrives later through the status, so the hub is stopped here with the
  // attempt possibly still under way.
  hub.stop();
}

TEST(StationClient, BootsAndBeatsOnEveryProtocolWithBasicCredentials) {
  for (std::string protocol : {"ocpp1.6", "ocpp2.0.1", "ocpp2.1"}) {
    Json boot, beat;
    // An interval of 1 second brings the first heartbeat soon after the boot, well inside the 5
    // seconds the script waits for it.
    CentralSystem central(bootWith(Json{{"currentTime", "2026-01-01T00:00:00Z"}, {"interval", 1}, {"status", "Accepted"}},
                                   [&](CentralConnection& connection) {
                                     beat = connection.read(5s);
                                     if (beat.is_array()) connection.send(Json::array({3, beat[1], Json::object()}));
                                     connection.read(2s);  // the next heartbeat, then the test stops
                                   }));
    Hub hub(quick());
    // The boolean before the roots switches reconnecting. It is off here, so this session makes a
    // single connection.
    ASSERT_TRUE(hub.connectPrivate(central.url("CP1"), "CP1", passwordA, protocol, std::nullopt, false, central.roots()));
    // Four lines are the boot, its reply, the heartbeat and its reply. By then the script has
    // stored the heartbeat, so it can be compared below.
    Status status = waitForStatus(hub, [](const Status& s) { return !s.runs.empty() && s.runs[0].count >= 4; });
    ASSERT_EQ(status.runs.size(), 1u);
    EXPECT_EQ(status.runs[0].state, "Connected") << protocol;
    EXPECT_TRUE(status.runs[0].client);
    EXPECT_EQ(status.runs[0].protocol, protocol);
    auto recording = hub.recording(0);
    ASSERT_TRUE(recording);
    EXPECT_NE(recording->find(R"("from":"station","ocpp":")" + protocol), std::string::npos);
    // The heartbeat is the station's second request after the boot and is expected to carry the id
    // "2".
    EXPECT_EQ(base::writeJson(beat), R"([2,"2","Heartbeat",{}])") << protocol;
    std::string bootText = *recording;
    // The boot payload depends on the version: flat vendor and model members on 1.6, a nested
    // chargingStation with a reason on the 2.x protocols.
    if (protocol == "ocpp1.6")
      EXPECT_NE(bootText.find(R"({"chargePointModel":"Virtual","chargePointVendor":"Ohmbrook"})"), std::string::npos);
    else
      EXPECT_NE(bootText.find(R"({"chargingStation":{"model":"Virtual","vendorName":"Ohmbrook"},"reason":"PowerUp"})"),
                std::string::npos);
    hub.stop();
    EXPECT_EQ(hub.snapshot().runs[0].state, "Stopped");
    // HTTP Basic joins user name and password with a colon before Base64, so the station's ID
    // serves as the user name.
    EXPECT_EQ(central.authorizations().at(0), "Basic " + base::base64Encode("CP1:" + passwordA));
  }
}

TEST(StationClient, AnswersConfigurationQueriesWithTheBootInterval) {
  struct Case {
    const char* protocol;
    Json interval;  // in the boot reply
    Json request;
    std::string reply;
  };
  // The interval from the boot reply is what the station later reports, after some repair: 10.9 is
  // cut to "10", while 0 and 7200 are not accepted and give "30". On 2.0.1 the same value is read
  // through GetVariables, where 45 passes unchanged. Reset shows that other requests get an error
  // reply and do not end the session.
  const Case cases[] = {
      {"ocpp1.6", 10.9, Json::array({2, "q", "GetConfiguration", Json{{"key", {"HeartbeatInterval"}}}}),
       R"([3,"q",{"configurationKey":[{"key":"HeartbeatInterval","readonly":true,"value":"10"}],"unknownKey":[]}])"},
      {"ocpp1.6", 0, Json::array({2, "q", "GetConfiguration", Json{{"key", {"HeartbeatInterval"}}}}),
       R"([3,"q",{"configurationKey":[{"key":"HeartbeatInterval","readonly":true,"value":"30"}],"unknownKey":[]}])"},
      {"ocpp1.6", 7200, Json::array({2, "q", "GetConfiguration", Json{{"key", {"HeartbeatInterval"}}}}),
       R"([3,"q",{"configurationKey":[{"key":"HeartbeatInterval","readonly":true,"value":"30"}],"unknownKey":[]}])"},
      {"ocpp2.0.1", 45,
       Json::array({2, "v", "GetVariables",
                    Json{{"getVariableData",
                          {Json{{"component", {{"name", "OCPPCommCtrlr"}}}, {"variable", {{"name", "HeartbeatInterval"}}}}}}}}),
       R"([3,"v",{"getVariableResult":[{"attributeStatus":"Accepted","attributeValue":"45","component":{"name":"OCPPCommCtrlr"},"variable":{"name":"HeartbeatInterval"}}]}])"},
      {"ocpp2.1", 45, Json::array({2, "r", "Reset", Json{{"type", "Immediate"}}}),
       R"([4,"r","NotSupported","Observation only",{}])"},
  };
  for (const auto& c : cases) {
    Json reply;
    CentralSystem central(bootWith(Json{{"currentTime", "2026-01-01T00:00:00Z"}, {"interval", c.interval}, {"status", "Accepted"}},
                                   [&](CentralConnection& connection) {
                                     connection.send(c.request);
                                     // The request follows the boot reply on the same connection.
                                     // Once the answer is read the script returns and the
                                     // connection ends, which is what finished() below waits for.
                                     reply = connection.read(5s);
                                   }));
    Hub hub(quick());
    ASSERT_TRUE(hub.connectPrivate(central.url("CP1"), "CP1", passwordA, c.protocol, std::nullopt, false, central.roots()));
    Status status = finished(hub);
    EXPECT_EQ(base::writeJson(reply), c.reply) << c.protocol << " " << c.request;
    auto recording = hub.recording(0);
    ASSERT_TRUE(recording);
    std::string action = c.request[2];
    EXPECT_NE(recording->find(R"("from":"server","ocpp")"), std::string::npos);
    EXPECT_NE(status.runs[0].recent.size(), 0u);
  }
}

TEST(StationClient, ReadsTextThatIsNotUtf8AsTheHubDoes) {
  Json reply;
  // The message is written straight to the socket as bytes, since it holds E4, which is not valid
  // UTF-8 in this place.
  CentralSystem central(bootWith(accepted, [&](CentralConnection& connection) {
    // Latin-1 from an older central system: the bad byte is replaced, the query still answered.
    connection.socket.write(base::Context::background(), net::Clock::now() + 5s,
                            "[2,\"q\",\"GetConfiguration\",{\"key\":[\"Z\xE4hler\"]}]");
    reply = connection.read(5s);
  }));
  Hub hub(quick());
  ASSERT_TRUE(hub.connectPrivate(central.url("CP1"), "CP1", passwordA, "ocpp1.6", std::nullopt, false, central.roots()));
  finished(hub);
  // An unknown key is echoed in unknownKey, which makes the station's reading of the text visible:
  // the single bad byte has become one U+FFFD.
  EXPECT_EQ(base::writeJson(reply), "[3,\"q\",{\"configurationKey\":[],\"unknownKey\":[\"Z\uFFFDhler\"]}]");
}

TEST(StationClient, ReconnectsAfterDropsOfABootedStationWithGrowingDelays) {
  // Every connection boots successfully and is then closed with 1012, the WebSocket code for a
  // service restart, so each attempt gives the client a reason to try again.
  CentralSystem central(bootWith(accepted, [](CentralConnection& connection) {
    connection.socket.close(base::Context::background(), net::Clock::now() + 5s, 1012, "restart");
  }));
  HubTimings timings = quick();
  Hub hub(timings);
  ASSERT_TRUE(hub.connectPrivate(central.url("CP1"), "CP1", passwordA, "ocpp1.6", std::nullopt, true, central.roots()));
  Status status = finished(hub);
  // The first connection and three reconnects make four runs. The successful boot on each of them
  // does not start the count afresh, otherwise the session would go on without end.
  EXPECT_EQ(states(status), std::vector<std::string>(4, "Disconnected"));
  EXPECT_EQ(status.doctor, "Disconnected");
  auto arrivals = central.arrivals();
  ASSERT_EQ(arrivals.size(), 4u);
  // The delays double: for i = 1, 2, 3 the factor is 1, 2, 4. Only a lower bound is checked,
  // because the gap between arrivals also contains the time taken to connect and boot.
  for (std::size_t i = 1; i < arrivals.size(); ++i)
    EXPECT_GE(arrivals[i] - arrivals[i - 1], timings.reconnectDelay * (1 << (i - 1))) << "attempt " << i;
}

TEST(StationClient, GivesUpAtOnceWhenReconnectingCannotHelp) {
  struct Case {
    const char* why;
    CentralSystem::Script script;
    // HTTP status with which the handshake is refused; 0 lets it through to the script. Rows with
    // a status leave the script empty, as no connection gets that far.
    int refuse;
    std::string end;
  };
  const Case cases[] = {
      {"boot rejected", bootWith(Json{{"status", "Rejected"}}), 0, "Boot rejected"},
      {"boot pending", bootWith(Json{{"status", "Pending"}}), 0, "Registration pending"},
      {"boot reply without status", bootWith(Json::object()), 0, "Unexpected response"},
      {"CALLERROR to the boot",
       [](CentralConnection& c) {
         Json boot = c.read();
         c.send(Json::array({4, boot[1], "InternalError", "oops", Json::object()}));
         // Reading on keeps the connection open, so the end comes from the client's judgement of
         // the reply. Returning at once could let a plain drop get in first.
         c.read(2s);
       },
       0, "Protocol error"},
      {"reply with another id",
       [](CentralConnection& c) {
         c.read();
         c.send(Json::array({3, "7", Json::object()}));
         c.read(2s);
       },
       0, "Unexpected response"},
      {"request with a bad action",
       [](CentralConnection& c) {
         c.read();
         c.send(Json::array({2, "s1", "Get-Configuration", Json::object()}));
         c.read(2s);
       },
       0, "Invalid frame"},
      {"refused with 401", {}, 401, "Check ID and password"},
      {"refused with 404", {}, 404, "Check endpoint"},
      {"refused with 500", {}, 500, "Handshake failed"},
  };
  for (const auto& c : cases) {
    CentralSystem central(c.script, std::nullopt, c.refuse);
    Hub hub(quick());
    // Reconnecting is switched on for all rows; otherwise the single run expected below would
    // prove nothing about giving up.
    ASSERT_TRUE(hub.connectPrivate(central.url("CP1"), "CP1", passwordA, "ocpp1.6", std::nullopt, true, central.roots()));
    Status status = finished(hub);
    EXPECT_EQ(states(status), std::vector<std::string>{c.end}) << c.why;
    EXPECT_EQ(status.doctor, c.end) << c.why;
  }
}

TEST(StationClient, AnUnansweredBootTimesOut) {
  // The first read takes the boot and the second holds the connection open in silence, so the 300
  // ms reply wait runs out long before the script does.
  CentralSystem central([](CentralConnection& c) { c.read(10s); c.read(10s); });
  HubTimings timings = quick();
  timings.replyWait = 300ms;
  Hub hub(timings);
  ASSERT_TRUE(hub.connectPrivate(central.url("CP1"), "CP1", passwordA, "ocpp2.0.1", std::nullopt, true, central.roots()));
  EXPECT_EQ(states(finished(hub)), std::vector<std::string>{"Timeout"});
}

TEST(StationClient, UnreachableOrUntrustedCentralSystemsEndTheRun) {
  CentralSystem central(bootWith(accepted));
  std::string closedPort = "wss://127.0.0.1:1/ocpp/CP1";
  struct Case {
    const char* why;
    // Rows start the hub through different calls, so each brings its own function; true means that
    // the attempt was started, not that it succeeded.
    std::function<bool(Hub&)> start;
    std::string end;
  };
  // Names under .invalid are reserved and do not resolve. In the third row connect() has no pool
  // to take, so the test CA is unknown to it. The first row has reconnecting on and still ends
  // after one run: a refusal on the very first dial is not retried.
  const Case cases[] = {
      {"closed port, reconnect on",
       [&](Hub& hub) { return hub.connect(closedPort, "CP1", passwordA, "ocpp1.6", std::nullopt, true); },
       "Check endpoint"},
      {"unknown host", [&](Hub& hub) { return hub.dial("wss://ohmbrook-test.invalid/ocpp/CP1", "CP1", passwordA, "ocpp1.6"); },
       "Check endpoint"},
      {"server certificate from an unknown CA",
       [&](Hub& hub) { return hub.connect(central.url("CP1"), "CP1", passwordA, "ocpp1.6", std::nullopt, true); },
       "Check TLS certificate"},
      {"trusting another CA",
       [&](Hub& hub) {
         // Nothing dials this second central system. It supplies roots that did not sign the
         // certificate of the one being dialled.
         CentralSystem other(bootWith(accepted));
         return hub.connectPrivate(central.url("CP1"), "CP1", passwordA, "ocpp1.6", std::nullopt, true, other.roots());
       },
       "Check TLS certificate"},
  };
  for (const auto& c : cases) {
    Hub hub(quick());
    ASSERT_TRUE(c.start(hub)) << c.why;
    EXPECT_EQ(states(finished(hub)), std::vector<std::string>{c.end}) << c.why;
  }
}

TEST(StationClient, MutualTlsPresentsTheIdentityAndNoPassword) {
  auto ca = testing::makeTestCertificate({.commonName = "Test client CA", .isCA = true});
  auto client = testing::makeTestCertificate({.commonName = "CP7", .clientUse = true}, &ca);
  // The pool holds the issuing CA, not the station's own certificate; the central system accepts
  // the client through the chain between them.
  net::TrustPool clientCAs{{ca.certificate}};
  CentralSystem central(bootWith(accepted, [](CentralConnection& c) { c.read(2s); }), clientCAs);

  Hub hub(quick());
  ASSERT_TRUE(hub.connectPrivate(central.url("CP7"), "CP7", "", "ocpp2.0.1", client.identity(), false, central.roots()));
  // Two lines are the boot and its accepted reply. The script then reads for 2 seconds, which
  // keeps the run "Connected" while it is checked.
  Status status = waitForStatus(hub, [](const Status& s) { return !s.runs.empty() && s.runs[0].count >= 2; });
  EXPECT_EQ(status.runs.at(0).state, "Connected");
  hub.stop();
  EXPECT_EQ(central.authorizations().at(0), "");

  // The same central system is dialled with a password and no identity. The TLS layer turns this
  // away, so the password does not help, and the end is final although reconnecting is on.
  Hub without(quick());
  ASSERT_TRUE(without.connectPrivate(central.url("CP7"), "CP7", passwordA, "ocpp2.0.1", std::nullopt, true, central.roots()));
  EXPECT_EQ(states(finished(without)), std::vector<std::string>{"Client certificate required"});
}

TEST(VirtualLab, ThreeStationsConnectBootAndBeatUntilStopped) {
  HubTimings timings = quick();
  timings.bootInterval = 1;  // heartbeats every second
  Hub hub(timings);
  int port = 0;
  // Tries up to 20 ports until the lab starts. The masked byte is 0 to 127, so a candidate lies
  // between 20000 and 20000 + 127 * 300 + 19 = 58119, and a port in use just costs one try.
  for (int attempt = 0; attempt < 20 && !port; ++attempt) {
    int candidate = 20000 + static_cast<int>(base::randomBytes(2)[0] & 0x7F) * 300 + attempt;
    if (hub.virtualLab(candidate)) port = candidate;
  }
  ASSERT_NE(port, 0);
  Status status = waitForStatus(hub, [](const Status& s) {
    return s.runs.size() == 3 && std::all_of(s.runs.begin(), s.runs.end(), [](const live::Run& r) { return r.count >= 4; });
  });
  ASSERT_EQ(status.runs.size(), 3u);
  const char* ids[] = {"LAB16", "LAB201", "LAB21"};
  const char* protocols[] = {"ocpp1.6", "ocpp2.0.1", "ocpp2.1"};
  // Keyed by ID so that the check does not depend on the order in which the three runs are listed.
  std::map<std::string, std::string> protocolOf;
  for (const auto& run : status.runs) {
    protocolOf[run.id] = run.protocol;
    EXPECT_EQ(run.state, "Connected") << run.id;
    // The hub also plays the stations here, yet the lab lists three runs, not six: they are those
    // of the listening side.
    EXPECT_FALSE(run.client);
  }
  for (int i = 0; i < 3; ++i) EXPECT_EQ(protocolOf[ids[i]], protocols[i]);
  for (std::int64_t i = 0; i < 3; ++i) {
    // A missing recording becomes an empty text and fails the searches below instead of being
    // dereferenced.
    std::string recording = hub.recording(i).value_or("");
    EXPECT_NE(recording.find(R"("BootNotification")"), std::string::npos);
    EXPECT_NE(recording.find(R"([2,"2","Heartbeat",{}])"), std::string::npos);
  }

  // A second start while runs exist is refused until they are cleared.
  hub.stop();
  EXPECT_EQ(states(hub.snapshot()), std::vector<std::string>(3, "Stopped"));
  // Stopped runs still count as existing, so the start is refused although the hub is idle.
  EXPECT_FALSE(hub.virtualLab(port));
  ASSERT_TRUE(hub.clear());
  EXPECT_TRUE(hub.virtualLab(port)) << "the port is free again once the peers are gone";
  hub.stop();
}

TEST(VirtualLab, APortInUseStartsNothing) {
  Hub first;
  int port = testing::startOnFreePort(first, {"CP1"}, {passwordA});
  Hub hub;
  EXPECT_FALSE(hub.virtualLab(port));
  Status status = hub.snapshot();
  // The failure is reported through the hub's summary alone; no run is created for a lab that
  // could not open its port.
  EXPECT_EQ(status.doctor, "Port unavailable");
  EXPECT_TRUE(status.runs.empty());
  EXPECT_FALSE(hub.virtualLab(80)) << "below 1024";
}

}  // namespace
}  // namespace ohmbrook::live
