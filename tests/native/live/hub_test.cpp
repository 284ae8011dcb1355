#include <gtest/gtest.h>

#include <thread>

#include <openssl/ssl.h>

#include "live/hub.h"
#include "live/live_station.h"
#include "net/test_certificates.h"
#include "process_memory.h"

namespace ohmbrook::live {
namespace {

using namespace std::chrono_literals;
using testing::connectStation;
using testing::roundTrip;
using testing::passwordA;
using testing::passwordB;
using testing::waitForStatus;

// One hub serves all the rows, so anything a refusal left behind would show in a later row or in
// the last start, which has to succeed.
TEST(HubStart, RefusesBadConfigurationAndChangesNothing) {
  Hub hub;
  // Exactly 16 bytes, a length the hub accepts, while the 15-byte row is refused. The line-feed
  // row also has 16 bytes (15 plus the feed), so its length cannot be the reason for its refusal.
  const std::string sixteen = "0123456789abcdef";
  struct Case {
    const char* why;
    std::string address;
    // Wider than a port needs, so that 65536, one more than 16 bits can hold, reaches the hub's
    // own check instead of wrapping to 0.
    std::int64_t port;
    // The two lists pair up by position. The same ID twice comes with two different passwords, and
    // the shared password with two different IDs, so each of these rows repeats one thing only.
    std::vector<std::string> ids, passwords;
  } cases[] = {
      {"unknown address", "10.255.255.254", 20000, {"CP1"}, {sixteen}},
      {"port 1023", "127.0.0.1", 1023, {"CP1"}, {sixteen}},
      {"port 65536", "127.0.0.1", 65536, {"CP1"}, {sixteen}},
      {"no ID", "127.0.0.1", 20000, {}, {}},
      {"nine IDs", "127.0.0.1", 20000, std::vector<std::string>(9, "CP"), std::vector<std::string>(9, sixteen)},
      {"extra password", "127.0.0.1", 20000, {"CP1"}, {sixteen, sixteen + "x"}},
      {"15-byte password", "127.0.0.1", 20000, {"CP1"}, {"0123456789abcde"}},
      {"line feed", "127.0.0.1", 20000, {"CP1"}, {"0123456789abcde\n"}},
      {"ID starting with a dot", "127.0.0.1", 20000, {".CP1"}, {sixteen}},
      {"ID of 37 characters", "127.0.0.1", 20000, {std::string(37, 'C')}, {sixteen}},
      {"same ID twice", "127.0.0.1", 20000, {"CP1", "CP1"}, {sixteen, sixteen + "x"}},
      {"shared password", "127.0.0.1", 20000, {"CP1", "CP2"}, {sixteen, sixteen}},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(hub.start(c.address, c.port, c.ids, c.passwords)) << c.why;
    // The empty address shows that no session was opened.
    EXPECT_EQ(hub.snapshot().address, "") << c.why;
  }
  EXPECT_FALSE(hub.startMutual("127.0.0.1", 20000, {"CP1"}, {"CN"}, net::TrustPool{})) << "no client CA";
  // Bytes count, not characters: eight two-byte characters make 16 bytes.
  EXPECT_NE(testing::startOnFreePort(hub, {"CP1"}, {"éééééééé"}), 0);
}

// Takes one hub through its whole cycle: start is refused while it runs and, after stop, while
// runs remain; clear is refused while it runs.
TEST(HubStart, PortInUseAndRunsNotCleared) {
  Hub first, second;
  int port = testing::startOnFreePort(first, {"CP1"}, {passwordA});
  EXPECT_FALSE(second.start("127.0.0.1", port, {"CP1"}, {passwordA}));
  EXPECT_EQ(second.snapshot().doctor, "Port unavailable");
  // Asks for another port, so that the hub's own listener on the first one is not what stands in
  // the way.
  EXPECT_FALSE(first.start("127.0.0.1", port + 1, {"CP1"}, {passwordA})) << "already running";

  // This connection creates the run that makes the start after stop fail; without it there would
  // be nothing to clear.
  auto station = connectStation(first, port, "CP1", passwordA);
  ASSERT_TRUE(station) << station.error().text;
  first.stop();
  EXPECT_FALSE(first.start("127.0.0.1", port, {"CP1"}, {passwordA})) << "runs not cleared";
  ASSERT_TRUE(first.clear());
  EXPECT_TRUE(first.snapshot().runs.empty());
  EXPECT_EQ(first.snapshot().doctor, "");
  EXPECT_TRUE(first.start("127.0.0.1", port, {"CP1"}, {passwordA}));
  EXPECT_FALSE(first.clear()) << "running";
}

TEST(HubStart, SessionKeepsNoSecretsAndOffersItsCA) {
  Hub hub;
  testing::startOnFreePort(hub, {"CP1"}, {passwordA});
  Status status = hub.snapshot();
  EXPECT_EQ(status.doctor, "Listening");
  // Searching backwards from position 0 can match only at the very start, so this is a prefix
  // test. The random port that follows is left out.
  EXPECT_EQ(status.address.rfind("wss://127.0.0.1:", 0), 0u);
  EXPECT_TRUE(status.address.ends_with("/ocpp/"));
  // The bound leaves a few seconds for the time that passes between the start and the snapshot.
  EXPECT_GT(status.remaining, 3590);
  EXPECT_NE(hub.ca().find("BEGIN CERTIFICATE"), std::string::npos);
  hub.stop();
  // The CA goes away with the session, so whatever needs hub.ca() to dial has to run before stop.
  EXPECT_EQ(hub.ca(), "");
  EXPECT_EQ(hub.snapshot().remaining, 0);
  EXPECT_EQ(hub.snapshot().doctor, "Stopped");
}

// GoogleTest builds a new fixture for each test, so each one has its own hub with no runs. The
// stations have different passwords, which lets a test combine one station's ID with the other's
// password.
class Admission : public ::testing::Test {
 protected:
  void SetUp() override { port = testing::startOnFreePort(hub, {"CP1", "CP2"}, {passwordA, passwordB}); }

  Hub hub;
  int port = 0;
};

// Right credentials with an unusable protocol give 400; the other rows give 401 with one and the
// same text, whichever part did not match. Protocol names are compared with their case. The last
// row does send a name, ocpp2.0, but one that the hub does not take.
TEST_F(Admission, RefusalsGiveTheirStatusAndDoctorTextAndNoRun) {
  struct Case {
    const char* why;
    // These go into the Basic header, while options.path replaces the URL path. A row can
    // therefore log in as CP1 and ask for /ocpp/CP2.
    std::string id, password;
    testing::StationOptions options;
    int status;
    const char* doctor;
  } cases[] = {
      {"wrong password", "CP1", passwordB, {}, 401, "Check ID and password"},
      {"unknown ID", "CP9", passwordA, {}, 401, "Check ID and password"},
      {"path names another station", "CP1", passwordA, {.path = "/ocpp/CP2"}, 401, "Check ID and password"},
      {"unknown path", "CP1", passwordA, {.path = "/ws/CP1"}, 401, "Check ID and password"},
      {"query", "CP1", passwordA, {.path = "/ocpp/CP1?x=1"}, 401, "Check ID and password"},
      {"Origin header", "CP1", passwordA, {.headers = {{"Origin", "https://example.org"}}}, 401,
       "Check ID and password"},
      {"no credentials", "CP1", passwordA, {.basic = false}, 401, "Check ID and password"},
      {"protocol in other case", "CP1", passwordA, {.protocols = "OCPP1.6"}, 400, "Check OCPP version"},
      {"no protocol offered", "CP1", passwordA, {.protocols = "ocpp2.0"}, 400, "Check OCPP version"},
  };
  for (auto& c : cases) {
    auto station = connectStation(hub, port, c.id, c.password, c.options);
    EXPECT_FALSE(station) << c.why;
    EXPECT_EQ(station.error().httpStatus, c.status) << c.why << ": " << station.error().text;
    EXPECT_EQ(hub.snapshot().doctor, c.doctor) << c.why;
  }
  // Path and credentials are right here, so the method is what gets refused. The last row left the
  // doctor at "Check OCPP version", so the text checked below has to come from this request.
  std::string posted = testing::httpsGet(port, hub.ca(), "/ocpp/CP1", "CP1:" + passwordA, "POST");
  EXPECT_EQ(posted.rfind("HTTP/1.1 401", 0), 0u) << posted;
  EXPECT_NE(posted.find("WWW-Authenticate: Basic realm=\"Ohmbrook\""), std::string::npos) << posted;
  EXPECT_EQ(hub.snapshot().doctor, "Check ID and password");
  EXPECT_TRUE(hub.snapshot().runs.empty());
}

// The path matches in upper case and with a slash at its end. The station's order decides the
// protocol: ocpp2.0 is passed over as unsupported, then ocpp2.0.1 wins because it stands before
// ocpp1.6.
TEST_F(Admission, AdmitsTrailingSlashAndChoosesTheStationsFirstSupportedProtocol) {
  auto station = connectStation(hub, port, "CP1", passwordA,
                                {.path = "/OCPP/CP1/", .protocols = "ocpp2.0, ocpp2.0.1, ocpp1.6"});
  ASSERT_TRUE(station) << station.error().text;
  EXPECT_EQ((*station)->subprotocol(), "ocpp2.0.1");
  Status status = waitForStatus(hub, [](const Status& s) { return testing::lastRunIs(s, "Connected"); });
  ASSERT_EQ(status.runs.size(), 1u);
  EXPECT_EQ(status.runs[0].id, "CP1");
  EXPECT_EQ(status.runs[0].protocol, "ocpp2.0.1");
  EXPECT_EQ(status.doctor, "Connected");
}

// The refused second attempt adds no run, so the list ends with two: the first connection with 0
// reconnects and the later one with 1.
TEST_F(Admission, SecondConnectionOfAConnectedStationIsRefusedUntilTheFirstEnds) {
  auto first = connectStation(hub, port, "CP1", passwordA);
  ASSERT_TRUE(first);
  auto again = connectStation(hub, port, "CP1", passwordA);
  EXPECT_EQ(again.error().httpStatus, 401);
  EXPECT_EQ(hub.snapshot().doctor, "Already connected");
  (*first)->closeNow();
  // The hub learns of the close on its own time. Dialling before the run has ended would be
  // refused again as already connected.
  waitForStatus(hub, [](const Status& s) { return testing::lastRunIs(s, "Disconnected"); });
  auto later = connectStation(hub, port, "CP1", passwordA);
  ASSERT_TRUE(later) << later.error().text;
  Status status = waitForStatus(hub, [](const Status& s) { return testing::lastRunIs(s, "Connected"); });
  ASSERT_EQ(status.runs.size(), 2u);
  EXPECT_EQ(status.runs[0].health->reconnects, 0);
  EXPECT_EQ(status.runs[1].health->reconnects, 1);
}

// This request passes admission, so unlike a refused one it gets a run, which then fails for want
// of the upgrade headers. The next real connection counts 1 reconnect, not 2, because the failed
// run is left out.
TEST_F(Admission, UpgradeWithoutWebSocketHeadersEndsHandshakeFailedAndDoesNotCountAsReconnect) {
  auto first = connectStation(hub, port, "CP1", passwordA);
  ASSERT_TRUE(first);
  (*first)->closeNow();
  waitForStatus(hub, [](const Status& s) { return testing::lastRunIs(s, "Disconnected"); });

  // A plain HTTPS GET with valid credentials and protocol but no upgrade headers.
  ASSERT_EQ(testing::httpsGet(port, hub.ca(), "/ocpp/CP1", "CP1:" + passwordA).rfind("HTTP/1.1 400", 0), 0u);
  Status failed = waitForStatus(hub, [](const Status& s) { return testing::lastRunIs(s, "Handshake failed"); });
  EXPECT_EQ(failed.doctor, "Handshake failed");

  auto again = connectStation(hub, port, "CP1", passwordA);
  ASSERT_TRUE(again);
  Status status = waitForStatus(hub, [](const Status& s) { return testing::lastRunIs(s, "Connected"); });
  ASSERT_EQ(status.runs.size(), 3u);
  EXPECT_EQ(status.runs[1].health->reconnects, 0);
  EXPECT_EQ(status.runs[2].health->reconnects, 1);
}

// CP2 stays connected while CP1 sends one bad frame per connection: 20000 open brackets, text
// after a complete frame, and a frame of 70020 bytes. After each one CP2 must still get its reply.
TEST_F(Admission, AHostileStationEndsOnlyItsOwnConnection) {
  auto calm = connectStation(hub, port, "CP2", passwordB);
  ASSERT_TRUE(calm);
  const std::string hostile[] = {std::string(20000, '['), R"([2,"1","Heartbeat",{}] trailing)",
                                 "[2,\"1\",\"X\",{\"a\":\"" + std::string(70000, 'a') + "\"}]"};
  for (const auto& frame : hostile) {
    auto station = connectStation(hub, port, "CP1", passwordA);
    ASSERT_TRUE(station);
    (*station)->write(base::Context::background(), net::Clock::now() + 30s, frame);
    // CP1 has to be off before the next round, or its new connection would be refused. Reading the
    // last run without an empty check relies on CP2's run being in the list already.
    waitForStatus(hub, [](const Status& s) {
      const live::Run& last = s.runs.back();
      return last.id == "CP1" && last.state != "Connected" && last.state != "Connecting";
    });
    // Element 1 of a reply is the message ID, which must echo the "h" of the request.
    EXPECT_EQ(roundTrip(**calm, R"([2,"h","Heartbeat",{}])")[1], "h") << frame.substr(0, 40);
  }
  Status status = hub.snapshot();
  // One run for CP2 and three for CP1, in the order of connecting. The oversized frame ends as
  // "Disconnected", not as "Invalid frame".
  ASSERT_EQ(status.runs.size(), 4u);
  EXPECT_EQ(status.runs[0].state, "Connected");
  EXPECT_EQ(status.runs[1].state, "Invalid frame");
  EXPECT_EQ(status.runs[2].state, "Invalid frame");
  EXPECT_EQ(status.runs[3].state, "Disconnected");
}

// A station on a bare OpenSSL connection capped at one TLS version, so that the test itself keeps
// no stray copy of what it sends.
class BareTlsStation {
 public:
  BareTlsStation(int port, const std::string& caPem, int version) : context_(SSL_CTX_new(TLS_client_method())) {
    // Equal minimum and maximum leave the handshake one version to agree on, so each test case
    // covers exactly the version it names.
    SSL_CTX_set_min_proto_version(context_, version);
    SSL_CTX_set_max_proto_version(context_, version);
    SSL_CTX_set_options(context_, SSL_OP_CLEANSE_PLAINTEXT);
    auto pool = parseCA(caPem);
    // A CA that does not parse adds no roots. The context loads no system roots either, so
    // verification then fails and exchange returns an empty string. The store takes its own
    // reference to each certificate, so the pool may go out of scope.
    for (const auto& certificate : pool ? pool->certificates : std::vector<net::Certificate>{})
      X509_STORE_add_cert(SSL_CTX_get_cert_store(context_), certificate.get());
    SSL_CTX_set_verify(context_, SSL_VERIFY_PEER, nullptr);
    bio_ = BIO_new_ssl_connect(context_);
    BIO_set_conn_hostname(bio_, ("127.0.0.1:" + std::to_string(port)).c_str());
    // A failure is only noted here, since a constructor has no result; exchange looks at the flag
    // before it writes.
    connected_ = BIO_do_connect(bio_) == 1 && BIO_do_handshake(bio_) == 1;
  }
  ~BareTlsStation() {
    // Frees the whole chain, TLS layer and socket included. The context has its own reference from
    // the constructor and needs its own release.
    BIO_free_all(bio_);
    SSL_CTX_free(context_);
  }

  // Sends the request, wipes it and returns the head of the answer.
  std::string exchange(std::string& request) {
    // A partial write counts as not sent. The wipe below runs in either case, so the caller's
    // request is gone even when the connection failed.
    bool sent = connected_ && BIO_write(bio_, request.data(), static_cast<int>(request.size())) ==
                                  static_cast<int>(request.size());
    base::wipe(request);
    std::string head;
    // Reading byte by byte stops right after the blank line, so nothing that follows the head is
    // consumed. If the connection ends sooner, the part read so far is returned.
    char c;
    while (sent && !head.ends_with("\r\n\r\n") && BIO_read(bio_, &c, 1) == 1) head += c;
    return head;
  }

 private:
  SSL_CTX* context_;
  BIO* bio_ = nullptr;
  bool connected_ = false;
};

// The parameter is the OpenSSL number of the TLS version to log in with.
class LoginOverTls : public ::testing::TestWithParam<int> {};

// Logs in once, wipes the test's own working copies, then scans the process memory for the
// password and for its Base64 form. Hub and station live in this same process, so a copy kept by
// either would be found.
TEST_P(LoginOverTls, LeavesNoCopyOfThePasswordOrItsHeader) {
  // Made at run time, each in one place that the scan skips.
  const std::string password = "pw-" + base::hexEncode(base::randomBytes(12));
  std::string userPass = "CP1:";
  userPass += password;
  const std::string token = base::base64Encode(userPass);
  base::wipe(userPass);

  Hub hub;
  // Filled with push_back because a braced list would hold a further copy that cannot be wiped.
  // The single copy in the vector is wiped as soon as the hub has started.
  std::vector<std::string> passwords;
  passwords.push_back(password);
  int port = testing::startOnFreePort(hub, {"CP1"}, passwords);
  base::wipe(passwords.front());
  BareTlsStation station(port, hub.ca(), GetParam());
  std::string request;
  // Growing a string moves it and leaves the old bytes behind in freed memory. The finished
  // request is 256 bytes long, with a token of 44, so 512 rules out any move after the token is
  // added.
  request.reserve(512);
  request += "GET /ocpp/CP1 HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n";
  request += "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n";
  request += "Sec-WebSocket-Protocol: ocpp1.6\r\nAuthorization: Basic ";
  request += token;
  request += "\r\n\r\n";
  std::string answer = station.exchange(request);
  ASSERT_EQ(answer.rfind("HTTP/1.1 101", 0), 0u) << answer;
  // Waits until the hub has finished the login, so that the scan does not meet a copy still in
  // use.
  waitForStatus(hub, [](const Status& s) { return testing::lastRunIs(s, "Connected"); });

  // The second argument is the address of the test's own copy, the one place that does not count.
  EXPECT_EQ(ohmbrook::testing::copiesInMemory(token, token.data()), 0u);
  EXPECT_EQ(ohmbrook::testing::copiesInMemory(password, password.data()), 0u);
}

INSTANTIATE_TEST_SUITE_P(Versions, LoginOverTls, ::testing::Values(TLS1_2_VERSION, TLS1_3_VERSION),
                         [](const auto& version) { return version.param == TLS1_2_VERSION ? "Tls12" : "Tls13"; });

// Refused requests use up the window too: after 120 wrong passwords even the right one is turned
// away. The status stays 401, and only the doctor text tells the limit from a bad login.
TEST(HubLimits, The121stRequestOfAWindowIsRefused) {
  Hub hub(HubTimings{.rateWindow = std::chrono::hours(1)});
  int port = testing::startOnFreePort(hub, {"CP1"}, {passwordA});
  for (int i = 0; i < 120; ++i) EXPECT_EQ(connectStation(hub, port, "CP1", passwordB).error().httpStatus, 401);
  EXPECT_EQ(hub.snapshot().doctor, "Check ID and password");
  auto limited = connectStation(hub, port, "CP1", passwordA);
  EXPECT_EQ(limited.error().httpStatus, 401);
  EXPECT_EQ(hub.snapshot().doctor, "Connection limit");
  EXPECT_TRUE(hub.snapshot().runs.empty());
}

// Ended runs keep their places, so the limit is on runs in the session, not on open connections.
// The 25th connection is refused and adds no run.
TEST(HubLimits, NoStationAfter24Runs) {
  Hub hub;
  int port = testing::startOnFreePort(hub, {"CP1"}, {passwordA});
  for (std::size_t i = 1; i <= 24; ++i) {
    auto station = connectStation(hub, port, "CP1", passwordA);
    ASSERT_TRUE(station) << i << ": " << station.error().text;
    (*station)->closeNow();
    // The size is checked as well, because the state alone could still be that of the run before.
    waitForStatus(hub, [&](const Status& s) { return s.runs.size() == i && testing::lastRunIs(s, "Disconnected"); });
  }
  auto full = connectStation(hub, port, "CP1", passwordA);
  EXPECT_EQ(full.error().httpStatus, 401);
  EXPECT_EQ(hub.snapshot().doctor, "Connection limit");
  EXPECT_EQ(hub.snapshot().runs.size(), 24u);
}

TEST(HubLimits, NewWindowCountsAfresh) {
  Hub hub(HubTimings{.rateWindow = std::chrono::seconds(4)});
  int port = testing::startOnFreePort(hub, {"CP1"}, {passwordA});
  // Numbers the windows by dividing the wall clock by their length: 9000 ms and 11999 ms both fall
  // in window 2, and 12000 ms opens window 3.
  auto windowStart = [] {
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch());
    return ms.count() / 4000;
  };
  for (int attempt = 0; attempt < 5; ++attempt) {
    long window = windowStart();
    // CP9 is unknown, so these requests count towards the limit but create no runs. Requests left
    // over from a straddled burst do no harm, as they only make the limit come sooner.
    for (int i = 0; i < 121; ++i) EXPECT_FALSE(connectStation(hub, port, "CP9", passwordA));
    if (windowStart() != window) continue;  // the burst straddled two windows; try again
    EXPECT_EQ(hub.snapshot().doctor, "Connection limit");
    while (windowStart() == window) std::this_thread::sleep_for(10ms);
    // The first request of the new window gets the ordinary refusal again, which shows that the
    // count was reset.
    EXPECT_FALSE(connectStation(hub, port, "CP9", passwordA));
    EXPECT_EQ(hub.snapshot().doctor, "Check ID and password");
    return;
  }
  GTEST_SKIP() << "machine too slow for 121 requests in 4 s";
}

TEST(HubLifecycle, StopDuringTrafficLeavesRunsStoppedAndDeadlineStopsWithTimeLimit) {
  Hub hub(HubTimings{.session = 2s});
  int port = testing::startOnFreePort(hub, {"CP1", "CP2"}, {passwordA, passwordB});
  auto one = connectStation(hub, port, "CP1", passwordA);
  auto two = connectStation(hub, port, "CP2", passwordB);
  // Has to come before the thread starts: a fatal assertion returns from the test, and destroying
  // a thread that was not joined ends the process.
  ASSERT_TRUE(one && two);
  std::thread traffic([&] {  // paced so that the recording never fills before the deadline
    for (int i = 0;; ++i) {
      // The loop has no other way out: the reply is null once the session's end closes the
      // connection, and that is what lets join return.
      if (roundTrip(**one, "[2,\"" + std::to_string(i) + "\",\"Heartbeat\",{}]").is_null()) return;
      std::this_thread::sleep_for(5ms);
    }
  });
  Status ended = waitForStatus(hub, [](const Status& s) { return s.doctor == "Time limit"; });
  traffic.join();
  EXPECT_EQ(ended.address, "");
  EXPECT_EQ(ended.remaining, 0);
  ASSERT_EQ(ended.runs.size(), 2u);
  // Both runs end the same way, the one with traffic and the one whose station sent nothing.
  for (const auto& run : ended.runs) EXPECT_EQ(run.state, "Stopped");
  EXPECT_GT(ended.runs[0].count, 0);
  // Late updates of the ended session change nothing.
  std::this_thread::sleep_for(100ms);
  EXPECT_EQ(hub.snapshot().runs[0].state, "Stopped");
  EXPECT_EQ(hub.snapshot().doctor, "Time limit");
  EXPECT_FALSE(hub.start("127.0.0.1", port, {"CP1"}, {passwordA})) << "runs not cleared";
}

// The station connects but sends no frame, so the read limit of 200 ms runs out and ends the run.
TEST(HubLifecycle, SilentStationTimesOut) {
  Hub hub(HubTimings{.stationRead = 200ms});
  int port = testing::startOnFreePort(hub, {"CP1"}, {passwordA});
  auto station = connectStation(hub, port, "CP1", passwordA);
  ASSERT_TRUE(station);
  Status status = waitForStatus(hub, [](const Status& s) { return testing::lastRunIs(s, "Timeout"); });
  EXPECT_EQ(status.doctor, "Timeout");
}

// Like Admission, but stations log in with a client certificate from clientCA. CP1 is tied to the
// common name "Station One".
class MutualAdmission : public ::testing::Test {
 protected:
  void SetUp() override {
    auto pool = parseCA(clientCA.pem());
    ASSERT_TRUE(pool);
    for (int attempt = 0; attempt < 50 && port == 0; ++attempt) {
      // The random byte is masked to 0..127, so candidates run from 20000 to 58149 (20000 + 127 *
      // 300 + 49). Adding the attempt number makes two tries differ even when they draw the same
      // byte.
      int candidate = 20000 + static_cast<int>(base::randomBytes(2)[0] & 0x7F) * 300 + attempt;
      if (hub.startMutual("127.0.0.1", candidate, {"CP1"}, {"Station One"}, *pool)) port = candidate;
    }
    ASSERT_NE(port, 0);
  }
  // Switches the Basic header off, so the certificate is the station's only credential.
  auto dialWith(const ohmbrook::testing::TestCertificate& certificate, const std::string& path = "/ocpp/CP1") {
    return connectStation(hub, port, "CP1", "", {.path = path, .identity = certificate.identity(), .basic = false});
  }

  ohmbrook::testing::TestCertificate clientCA =
      ohmbrook::testing::makeTestCertificate({.commonName = "Client root", .isCA = true});
  Hub hub;
  int port = 0;
};

// The right station connects first, and its run is still the only one at the end, so none of the
// four refusals after it created another.
TEST_F(MutualAdmission, AdmitsTheRightCommonNameOnly) {
  auto good = ohmbrook::testing::makeTestCertificate({.commonName = "Station One", .clientUse = true}, &clientCA);
  auto station = dialWith(good);
  ASSERT_TRUE(station) << station.error().text;
  (*station)->closeNow();
  // While CP1 was still connected, a refusal could have had that as its reason instead of the
  // certificate.
  waitForStatus(hub, [](const Status& s) { return testing::lastRunIs(s, "Disconnected"); });

  auto wrongName = ohmbrook::testing::makeTestCertificate({.commonName = "Station Two", .clientUse = true}, &clientCA);
  EXPECT_EQ(dialWith(wrongName).error().httpStatus, 401);
  EXPECT_EQ(hub.snapshot().doctor, "Check ID and certificate CN");
  EXPECT_EQ(dialWith(good, "/ocpp/CP2").error().httpStatus, 401);
  auto withPassword = connectStation(hub, port, "CP1", testing::passwordA, {.identity = good.identity()});
  EXPECT_EQ(withPassword.error().httpStatus, 401) << "an Authorization header makes it no station";
  EXPECT_EQ(hub.snapshot().doctor, "Check ID and certificate CN");

  // A CA certificate with the right name, presented as client certificate, is no station.
  auto caLeaf = ohmbrook::testing::makeTestCertificate(
      {.commonName = "Station One", .isCA = true, .clientUse = true}, &clientCA);
  auto asLeaf = dialWith(caLeaf);
  EXPECT_EQ(asLeaf.error().httpStatus, 401);
  EXPECT_EQ(hub.snapshot().doctor, "Check ID and certificate CN");
  EXPECT_EQ(hub.snapshot().runs.size(), 1u);
}

// Both stations fail in TLS, before any request is judged, so neither gets a run.
TEST_F(MutualAdmission, ExpiredOrMissingCertificateIsATlsFailure) {
  auto expired = ohmbrook::testing::makeTestCertificate(
      {.commonName = "Station One", .clientUse = true, .notBefore = -7200s, .notAfter = -60s}, &clientCA);
  EXPECT_FALSE(dialWith(expired));
  // In TLS 1.3 a client can finish its handshake before the server has checked the client's
  // certificate, so the hub's status may come later than dialWith's result. The wait also returns
  // when its time is up, hence the check that follows.
  waitForStatus(hub, [](const Status& s) { return s.doctor == "Check TLS certificate"; });
  EXPECT_EQ(hub.snapshot().doctor, "Check TLS certificate");
  auto none = connectStation(hub, port, "CP1", "", {.basic = false});
  EXPECT_EQ(none.error().kind, net::ErrorKind::tlsCertificateRequired) << none.error().text;
  EXPECT_TRUE(hub.snapshot().runs.empty());
}

}  // namespace
}  // namespace ohmbrook::live
