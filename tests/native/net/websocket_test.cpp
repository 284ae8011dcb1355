/*
 * Tests the WebSocket client and server against each other over loopback, plain and with TLS, and
 * against hand-built frames and requests. A TestServer runs each test's handler on another thread;
 * the handler upgrades or refuses the request, and its findings travel back through promises or
 * atomics. dialTo() is the usual client side. Reads yield a message or an Error, writes an Error
 * that converts to true on failure, which is why a good write is tested with ASSERT_FALSE. The end
 * covers URL parsing and the refusal of malformed URLs.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

#include <netinet/tcp.h>
#include <openssl/ssl.h>

#include "net/dial.h"
#include "net/test_certificates.h"
#include "net/test_server.h"
#include "net/url.h"

namespace ohmbrook::net {
namespace {

using namespace std::chrono_literals;
using testing::TestServer;

// A bound for steps that should succeed: far longer than they need, yet a hang still ends. Tests
// of a deadline pass a short one of their own.
Clock::time_point soon() { return Clock::now() + 30s; }
base::Context background() { return base::Context::background(); }

// Upgrades with "ocpp1.6" and echoes every message until the connection ends.
void echo(UpgradeRequest& request) {
  auto upgraded = request.upgrade(background(), "ocpp1.6");
  if (!upgraded) return;
  WebSocket& socket = **upgraded;
  // Any read failure ends the loop, the peer's normal close included; a failed write returns from
  // the handler.
  for (auto message = socket.read(background(), soon()); message; message = socket.read(background(), soon()))
    if (socket.write(background(), soon(), message->payload, message->kind)) return;
}

// The error a read ended with; none when a message came.
Error readFailure(const base::Expected<Message, Error>& read) { return read ? Error{} : read.error(); }

// Asks for the same subprotocol that echo() agrees to. Tests that need another deadline or
// lenientText fill in DialOptions themselves.
base::Expected<std::unique_ptr<WebSocket>, Error> dialTo(const std::string& url, TlsClientConfig tls = {}, Headers headers = {}) {
  DialOptions options;
  options.url = url;
  options.deadline = soon();
  options.subprotocol = "ocpp1.6";
  options.headers = std::move(headers);
  options.tls = std::move(tls);
  return dial(background(), options);
}

TEST(WebSocket, EchoesTextAndBinaryWithTheChosenSubprotocolAndHeaders) {
  // Carries the request's data from the server's thread to the test. A promise can be set once,
  // which fits the single connection made here.
  std::promise<std::string> seen;
  TestServer server([&](UpgradeRequest& request) {
    // Looked up in lower case although the client sends "Authorization": header names ignore case.
    seen.set_value(request.method() + " " + request.path() + " " + request.header("authorization").value_or("-"));
    echo(request);
  });
  auto dialed = dialTo(server.url("ws", "/ocpp/CP1"), {}, {{"Authorization", "Bearer abc"}});
  ASSERT_TRUE(dialed) << dialed.error().text;
  EXPECT_EQ(seen.get_future().get(), "GET /ocpp/CP1 Bearer abc");
  EXPECT_EQ((*dialed)->subprotocol(), "ocpp1.6");
  for (auto kind : {MessageKind::text, MessageKind::binary}) {
    ASSERT_FALSE((*dialed)->write(background(), soon(), "[2,\"1\",\"Heartbeat\",{}]", kind));
    auto reply = (*dialed)->read(background(), soon());
    ASSERT_TRUE(reply) << reply.error().text;
    EXPECT_EQ(reply->kind, kind);
    EXPECT_EQ(reply->payload, "[2,\"1\",\"Heartbeat\",{}]");
  }
}

TEST(WebSocket, RefusedUpgradeCarriesTheStatus) {
  // The handler answers without upgrading, so the client's dial must fail and carry the status.
  TestServer server([](UpgradeRequest& request) {
    request.respond(401, "Unavailable", {{"WWW-Authenticate", "Basic realm=\"Ohmbrook\""}});
  });
  auto dialed = dialTo(server.url("ws", "/x"));
  EXPECT_FALSE(dialed);
  EXPECT_EQ(dialed.error().kind, ErrorKind::httpStatus);
  EXPECT_EQ(dialed.error().httpStatus, 401);

  // Read raw because the dial error is checked for its status alone; here the extra header and the
  // body are seen on the wire.
  std::string raw = testing::rawExchange(server.port(), "GET /x HTTP/1.1\r\nHost: a\r\n\r\n");
  EXPECT_NE(raw.find("HTTP/1.1 401"), std::string::npos);
  EXPECT_NE(raw.find("WWW-Authenticate: Basic realm=\"Ohmbrook\""), std::string::npos);
  EXPECT_NE(raw.find("\r\n\r\nUnavailable"), std::string::npos);
}

TEST(WebSocket, RequestWithoutUpgradeHeadersFailsTheUpgradeAndIsAnswered) {
  std::promise<Error> failure;
  TestServer server([&](UpgradeRequest& request) {
    auto upgraded = request.upgrade(background(), "ocpp1.6");
    // An empty Error stands for an unexpected success and converts to false, so the check below
    // would fail.
    failure.set_value(upgraded ? Error{} : upgraded.error());
  });
  std::string raw = testing::rawExchange(server.port(), "GET /ocpp/CP1 HTTP/1.1\r\nHost: a\r\n\r\n");
  EXPECT_TRUE(failure.get_future().get());
  // The handler sends nothing itself; the 400 comes from the failed upgrade.
  EXPECT_EQ(raw.rfind("HTTP/1.1 400", 0), 0u) << raw;
}

TEST(WebSocket, OversizedHeadIsRefused) {
  // Would answer 200 if it were reached, so a 431 shows that the 9000-byte header was refused
  // before the handler.
  TestServer server([](UpgradeRequest& request) { request.respond(200, "ok"); });
  std::string raw = testing::rawExchange(
      server.port(), "GET / HTTP/1.1\r\nHost: a\r\nX-Pad: " + std::string(9000, 'a') + "\r\n\r\n");
  EXPECT_EQ(raw.rfind("HTTP/1.1 431", 0), 0u) << raw.substr(0, 40);
}

// One client frame: FIN and opcode, the length in its short, 16-bit or 64-bit form, masked.
std::string clientFrame(bool fin, int opcode, const std::string& payload) {
  // The top bit marks the last fragment and the low bits hold the opcode: a complete text message
  // starts with 0x81.
  std::string frame(1, static_cast<char>((fin ? 0x80 : 0) | opcode));
  std::size_t n = payload.size();
  // The second byte has the mask bit and a length up to 125. A length of 300 is sent as 126
  // followed by 01 2C, and 70000 as 127 followed by eight bytes ending in 01 11 70, high byte
  // first.
  if (n < 126) {
    frame += static_cast<char>(0x80 | n);
  } else if (n <= 0xFFFF) {
    frame += static_cast<char>(0x80 | 126);
    for (int shift = 8; shift >= 0; shift -= 8) frame += static_cast<char>((n >> shift) & 0xFF);
  } else {
    frame += static_cast<char>(0x80 | 127);
    for (int shift = 56; shift >= 0; shift -= 8) frame += static_cast<char>((n >> shift) & 0xFF);
  }
  const char mask[4] = {0x11, 0x22, 0x33, 0x44};
  frame.append(mask, 4);
  // Each byte is XORed with one of the four mask bytes in turn. The protocol demands masking from
  // clients, and the server undoes it with the same operation.
  for (std::size_t i = 0; i < n; ++i) frame += static_cast<char>(payload[i] ^ mask[i % 4]);
  return frame;
}

// Written by hand so that a test decides which bytes share a write with the request.
const std::string upgradeRequest =
    "GET / HTTP/1.1\r\nHost: a\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
    "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\nSec-WebSocket-Protocol: ocpp1.6\r\n\r\n";

// The server's answer up to the end of its head, read byte by byte so that nothing after it is taken.
std::string responseHead(int fd) {
  std::string head;
  char c;
  while (!head.ends_with("\r\n\r\n") && ::recv(fd, &c, 1, 0) == 1) head += c;
  return head;
}

// Upgrades and collects every message until the connection ends.
UpgradeHandler collectInto(std::promise<std::vector<Message>>& received) {
  // Holds the promise by reference, so tests declare it before the server and it is destroyed
  // later.
  return [&received](UpgradeRequest& request) {
    auto upgraded = request.upgrade(background(), "ocpp1.6");
    std::unique_ptr<net::WebSocket> socket = upgraded ? std::move(*upgraded) : nullptr;
    // Sets an empty result on a failed upgrade; otherwise the test would wait on its future
    // without end.
    if (!socket) return received.set_value({});
    // Leaves room for the largest message sent below, 70000 bytes.
    socket->setReadLimit(100000);
    std::vector<Message> messages;
    for (auto message = socket->read(background(), soon()); message; message = socket->read(background(), soon()))
      messages.push_back(*message);
    received.set_value(messages);
  };
}

TEST(WebSocket, ServerReadsTextThatIsNotUtf8AndKeepsEveryMessageKind) {
  std::promise<std::vector<Message>> received;
  TestServer server(collectInto(received));
  std::string big(70000, 'x');
  // In order: text with a byte that is not UTF-8, a binary message with a 16-bit length, a text in
  // two fragments with a ping between them, a text with a 64-bit length, and a close whose payload
  // 03 E8 is code 1000.
  std::string frames = clientFrame(true, 1, "M\xFCller") + clientFrame(true, 2, std::string(300, 'b')) +
                       clientFrame(false, 1, "ab") + clientFrame(true, 9, "ping") + clientFrame(true, 0, "\xFF") +
                       clientFrame(true, 1, big) + clientFrame(true, 8, "\x03\xE8");
  // Small pieces, so that frame headers are split across reads.
  int fd = testing::connectLoopback(server.port());
  ASSERT_GE(fd, 0);
  ::send(fd, upgradeRequest.data(), upgradeRequest.size(), MSG_NOSIGNAL);
  // Waits for the 101 before any frame goes out, so that here the frames arrive apart from the
  // request.
  std::string answer = responseHead(fd);
  ASSERT_EQ(answer.rfind("HTTP/1.1 101", 0), 0u) << answer;
  // Turns off Nagle's algorithm, which would gather the three-byte pieces into larger segments.
  int one = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  // std::min shortens the last piece when the total is not a multiple of three.
  for (std::size_t at = 0; at < frames.size(); at += 3)
    ::send(fd, frames.data() + at, std::min<std::size_t>(3, frames.size() - at), MSG_NOSIGNAL);
  ::shutdown(fd, SHUT_WR);  // the server's next read ends
  // Ready once the handler's read loop has ended, so the list is complete.
  auto messages = received.get_future().get();
  ::close(fd);

  // The ping and the close are not messages, and the two fragments count as one: "ab" and "\xFF"
  // arrive joined, with the kind of the first.
  ASSERT_EQ(messages.size(), 4u);
  EXPECT_EQ(messages[0].kind, MessageKind::text);
  EXPECT_EQ(messages[0].payload, "M\xFCller");
  EXPECT_EQ(messages[1].kind, MessageKind::binary);
  EXPECT_EQ(messages[1].payload, std::string(300, 'b'));
  EXPECT_EQ(messages[2].kind, MessageKind::text);
  EXPECT_EQ(messages[2].payload, "ab\xFF");
  EXPECT_EQ(messages[3].kind, MessageKind::text);
  EXPECT_EQ(messages[3].payload, big);
}

TEST(WebSocket, FramesSentWithTheUpgradeRequestAreReadFirst) {
  std::promise<std::vector<Message>> received;
  TestServer server(collectInto(received));
  std::string first = clientFrame(true, 1, "M\xFCller");  // text that Beast alone would refuse
  std::string rest = clientFrame(true, 2, "bin");
  int fd = testing::connectLoopback(server.port());
  ASSERT_GE(fd, 0);
  // The three bytes of the second frame are its two header bytes and the first of four mask bytes.
  // The server may receive them together with the request, so it has to hand over what it read
  // past the head and join the frame with its later bytes.
  std::string together = upgradeRequest + first + rest.substr(0, 3);  // one write, ending inside a header
  ASSERT_EQ(::send(fd, together.data(), together.size(), MSG_NOSIGNAL), static_cast<ssize_t>(together.size()));
  std::string answer = responseHead(fd);
  ASSERT_EQ(answer.rfind("HTTP/1.1 101", 0), 0u) << answer;
  ::send(fd, rest.data() + 3, rest.size() - 3, MSG_NOSIGNAL);
  ::shutdown(fd, SHUT_WR);
  // No close frame was sent; the shutdown of the sending side ends the server's loop.
  auto messages = received.get_future().get();
  ::close(fd);

  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].kind, MessageKind::text);
  EXPECT_EQ(messages[0].payload, "M\xFCller");
  EXPECT_EQ(messages[1].kind, MessageKind::binary);
  EXPECT_EQ(messages[1].payload, "bin");
}

TEST(WebSocket, ReadLimitEndsTheRead) {
  std::promise<Error> serverSide;
  TestServer server([&](UpgradeRequest& request) {
    auto upgraded = request.upgrade(background(), "ocpp1.6");
    std::unique_ptr<net::WebSocket> socket = upgraded ? std::move(*upgraded) : nullptr;
    // The client sends 101 bytes, one more than this allows.
    socket->setReadLimit(100);
    serverSide.set_value(readFailure(socket->read(background(), soon())));
  });
  auto dialed = dialTo(server.url("ws", "/"));
  ASSERT_TRUE(dialed);
  ASSERT_FALSE((*dialed)->write(background(), soon(), std::string(101, 'x')));
  Error clientSide = readFailure((*dialed)->read(background(), soon()));  // answers the server's close
  // 1009 is the protocol's code for a message that is too big: the server tells the peer why it
  // closes, while its own read fails with messageTooLarge.
  EXPECT_EQ(clientSide.closeCode, 1009);
  EXPECT_EQ(serverSide.get_future().get().kind, ErrorKind::messageTooLarge);
}

TEST(WebSocket, DeadlineAndCancellationEndAReadAndTellWhich) {
  std::promise<void> release;
  // Shared because two connections run this handler and both wait for the one release.
  std::shared_future<void> released = release.get_future().share();
  TestServer server([&](UpgradeRequest& request) {
    auto upgraded = request.upgrade(background(), "ocpp1.6");
    std::unique_ptr<net::WebSocket> socket = upgraded ? std::move(*upgraded) : nullptr;
    // Keeps the connection open and silent, so that just the client's own bounds can end its
    // reads.
    released.wait();
  });
  auto dialed = dialTo(server.url("ws", "/"));
  ASSERT_TRUE(dialed);
  EXPECT_EQ(readFailure((*dialed)->read(background(), Clock::now() + 50ms)).kind, ErrorKind::timeout);

  // A new connection, so that the cancel is tested apart from the read that has timed out.
  auto second = dialTo(server.url("ws", "/"));
  ASSERT_TRUE(second);
  auto context = base::Context::background().withCancel();
  // Without a pause the cancel may come before the read starts or while it waits; both must give
  // the same error.
  std::thread canceller([&] { context.cancel(); });
  Error cancelled = readFailure((*second)->read(context, soon()));
  canceller.join();
  EXPECT_EQ(cancelled.kind, ErrorKind::cancelled);
  EXPECT_EQ(cancelled.text, "context canceled");
  // Lets both waiting handlers finish before the server is torn down.
  release.set_value();
}

// One kernel time-out per direction and one cancel hook serve every operation of a connection:
// each operation must still end at its own deadline and at its own context's end, whatever came
// before it.
TEST(WebSocket, EveryOperationKeepsItsOwnBoundsOnALongConnection) {
  TestServer server([&](UpgradeRequest& request) {  // answers each message 300 ms late
    auto upgraded = request.upgrade(background(), "ocpp1.6");
    if (!upgraded) return;
    WebSocket& socket = **upgraded;
    for (auto message = socket.read(background(), soon()); message; message = socket.read(background(), soon())) {
      // Longer than the 100 ms write deadline used below, so a reply arrives after that deadline
      // has passed.
      std::this_thread::sleep_for(300ms);
      if (socket.write(background(), soon(), message->payload)) return;
    }
  });
  auto context = base::Context::background().withCancel();
  auto dialed = dialTo(server.url("ws", "/"));
  ASSERT_TRUE(dialed);
  WebSocket& socket = **dialed;
  // A short write deadline does not cut short the slower read after it.
  ASSERT_FALSE(socket.write(context, Clock::now() + 100ms, "one"));
  // The reply comes after about 300 ms. If the write's 100 ms bound still held, this read would
  // time out.
  auto slow = socket.read(context, soon());
  ASSERT_TRUE(slow) << slow.error().text;
  EXPECT_EQ(slow->payload, "one");
  // A deadline shorter than the one before still ends its read on time.
  auto started = Clock::now();
  // No reply is outstanding, so the deadline is the one thing that can end this read.
  EXPECT_EQ(readFailure(socket.read(context, Clock::now() + 50ms)).kind, ErrorKind::timeout);
  // Allows 200 ms of slack over the 50 ms, yet stays far below the 30 s of the read before.
  EXPECT_LT(Clock::now() - started, 250ms);

  // After operations under one context, its cancellation still ends the one in progress; one
  // cancelled earlier ends the next at once.
  auto second = dialTo(server.url("ws", "/"));
  ASSERT_TRUE(second);
  ASSERT_FALSE((*second)->write(context, soon(), "two"));
  // A complete exchange first, so that the cancel below meets a connection that has already used
  // this context.
  ASSERT_TRUE((*second)->read(context, soon()));
  std::thread canceller([&] {
    // Gives the read time to be under way when the cancel comes.
    std::this_thread::sleep_for(50ms);
    context.cancel();
  });
  Error cancelled = readFailure((*second)->read(context, soon()));
  canceller.join();
  EXPECT_EQ(cancelled.kind, ErrorKind::cancelled);
  // The context has already ended, so this read must fail without waiting for a message.
  EXPECT_EQ(readFailure((*second)->read(context, soon())).kind, ErrorKind::cancelled);

  // A context the connection used before no longer reaches it once another one is in use.
  auto third = dialTo(server.url("ws", "/"));
  ASSERT_TRUE(third);
  auto earlier = base::Context::background().withCancel();
  ASSERT_FALSE((*third)->write(earlier, soon(), "three"));
  ASSERT_TRUE((*third)->read(earlier, soon()));
  // Moves the connection over to the background context; from here on, earlier must have no hold
  // on it.
  ASSERT_FALSE((*third)->write(background(), soon(), "four"));
  // Falls into the 300 ms before the reply, when a hook left over from the old context would break
  // the read.
  earlier.cancel();
  auto after = (*third)->read(background(), soon());
  ASSERT_TRUE(after) << after.error().text;
  EXPECT_EQ(after->payload, "four");
}

// One way for the server to end a connection and the error the client's read should give.
struct PeerEnd {
  const char* name;
  int code;  // 0: drop without a closing handshake
  // Compared for real close codes; a drop with code 0 may show up as endOfStream or
  // connectionReset.
  ErrorKind expected;
};

class PeerEnding : public ::testing::TestWithParam<PeerEnd> {};

TEST_P(PeerEnding, IsToldApart) {
  const PeerEnd end = GetParam();
  TestServer server([&](UpgradeRequest& request) {
    auto upgraded = request.upgrade(background(), "ocpp1.6");
    std::unique_ptr<net::WebSocket> socket = upgraded ? std::move(*upgraded) : nullptr;
    // Drops the connection without a close frame, as opposed to the orderly close below.
    if (end.code == 0) {
      socket->closeNow();
      return;
    }
    socket->close(background(), soon(), end.code, "bye");
  });
  auto dialed = dialTo(server.url("ws", "/"));
  ASSERT_TRUE(dialed);
  Error error = readFailure((*dialed)->read(background(), soon()));
  if (end.code == 0) {
    // Whether a drop arrives as an end or as a reset depends on the state of the TCP connection,
    // so both are accepted.
    EXPECT_TRUE(error.kind == ErrorKind::endOfStream || error.kind == ErrorKind::connectionReset) << error.text;
    // Zero stands for no close frame received, which keeps a drop apart from a close with a code.
    EXPECT_EQ(error.closeCode, 0);
  } else {
    EXPECT_EQ(error.kind, end.expected) << error.text;
    EXPECT_EQ(error.closeCode, end.code);
  }
}

// The last argument turns the name field into the test's suffix, so a failure reads "goingAway"
// and not a number.
INSTANTIATE_TEST_SUITE_P(Codes, PeerEnding,
                         ::testing::Values(PeerEnd{"done", 1000, ErrorKind::closed},
                                           PeerEnd{"goingAway", 1001, ErrorKind::closed},
                                           PeerEnd{"serviceRestart", 1012, ErrorKind::closed},
                                           PeerEnd{"dropped", 0, ErrorKind::endOfStream}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(WebSocket, DialFailuresAreRecognisable) {
  std::uint16_t freePort;
  {
    // Borrows a port and gives it back at the end of the block, where the server is destroyed.
    // Nothing listens there afterwards, so the dial is refused.
    TestServer probe([](UpgradeRequest&) {});
    freePort = probe.port();
  }
  EXPECT_EQ(dialTo("ws://127.0.0.1:" + std::to_string(freePort) + "/").error().kind, ErrorKind::connectionRefused);

  // Accepts TCP but never answers the handshake.
  std::promise<void> release;
  // The handler holds back its answer until the release. One connection is made, so taking the
  // future inside it happens once.
  TestServer silent([&](UpgradeRequest&) { release.get_future().wait(); });
  DialOptions options;
  options.url = silent.url("ws", "/");
  // Short on purpose, which is why this dial does not go through dialTo and its 30 s.
  options.deadline = Clock::now() + 100ms;
  options.subprotocol = "ocpp1.6";
  EXPECT_EQ(dial(background(), options).error().kind, ErrorKind::timeout);
  // Frees the waiting handler before the server's destructor runs.
  release.set_value();

  // A scheme other than ws or wss fails as well.
  EXPECT_FALSE(dialTo("http://127.0.0.1/"));
}

// Gives each TLS test its own root and a server certificate signed by it, plus helpers for the two
// configurations.
class Tls : public ::testing::Test {
 protected:
  // Must stay declared before serverLeaf: members are initialised in order, and the leaf is signed
  // with this key.
  testing::TestCertificate ca = testing::makeTestCertificate({.commonName = "Test root", .isCA = true});
  // The name is the address that the tests dial; it also becomes the IP entry a client checks.
  testing::TestCertificate serverLeaf =
      testing::makeTestCertificate({.commonName = "127.0.0.1", .serverUse = true}, &ca);

  // Without clientCAs the server asks for no client certificate. The leaf is read at the call, so
  // a test that replaces it has to do so first.
  WebSocketServerOptions tlsOptions(std::optional<TrustPool> clientCAs = std::nullopt) {
    WebSocketServerOptions options;
    options.tls = TlsServerConfig{serverLeaf.identity(), std::move(clientCAs)};
    return options;
  }
  // A client configuration whose roots are the given certificate alone.
  TlsClientConfig trusting(const testing::TestCertificate& root) {
    TlsClientConfig tls;
    tls.roots = TrustPool{{root.certificate}};
    return tls;
  }
};

TEST_F(Tls, EchoesOverWssWhenTheRootIsTrusted) {
  TestServer server(echo, tlsOptions());
  auto dialed = dialTo(server.url("wss", "/"), trusting(ca));
  ASSERT_TRUE(dialed) << dialed.error().text;
  ASSERT_FALSE((*dialed)->write(background(), soon(), "hello"));
  auto reply = (*dialed)->read(background(), soon());
  ASSERT_TRUE(reply) << reply.error().text;
  EXPECT_EQ(reply->payload, "hello");
}

// Each of the four client streams: a lenient one reads text that is not UTF-8 and keeps the kind
// of the message after it; a strict one fails the read.
TEST_F(Tls, DialledTextThatIsNotUtf8OverEveryClientStream) {
  TestServer plain(echo);
  TestServer secure(echo, tlsOptions());
  // Two servers and two modes make the four streams; the pointer tells which server a round uses.
  for (const TestServer* server : {&plain, &secure}) {
    for (bool lenient : {true, false}) {
      bool wss = server == &secure;
      SCOPED_TRACE(std::string(wss ? "wss" : "ws") + (lenient ? " lenient" : " strict"));
      // Filled in by hand because dialTo has no parameter for lenientText.
      DialOptions options;
      options.url = server->url(wss ? "wss" : "ws", "/");
      options.deadline = soon();
      options.subprotocol = "ocpp1.6";
      if (wss) options.tls = trusting(ca);
      options.lenientText = lenient;
      auto dialed = dial(background(), options);
      ASSERT_TRUE(dialed) << dialed.error().text;
      WebSocket& socket = **dialed;
      // The echo returns the bytes unchanged, so the server's reading and the client's writing
      // must let 0xE4 through as well.
      ASSERT_FALSE(socket.write(background(), soon(), "Z\xE4hler"));
      ASSERT_FALSE(socket.write(background(), soon(), "\x01\x02", MessageKind::binary));
      auto first = socket.read(background(), soon());
      if (!lenient) {
        EXPECT_FALSE(first) << "a strict client read " << first->payload;
        // A failed read ends the connection's use, so the strict rounds have no second message to
        // check.
        continue;
      }
      ASSERT_TRUE(first) << first.error().text;
      EXPECT_EQ(first->kind, MessageKind::text);
      EXPECT_EQ(first->payload, "Z\xE4hler");
      // The lenient path has to restore the kind for each message: after the text, this one must
      // come out as binary.
      auto second = socket.read(background(), soon());
      ASSERT_TRUE(second) << second.error().text;
      EXPECT_EQ(second->kind, MessageKind::binary);
      EXPECT_EQ(second->payload, "\x01\x02");
    }
  }
}

TEST_F(Tls, UntrustedServerAndHandshakeLog) {
  std::promise<std::string> logged;
  auto options = tlsOptions();
  // Set once, for the single handshake in this test.
  options.errorLog = [&](const std::string& line) { logged.set_value(line); };
  TestServer server(echo, options);
  // A root that did not sign the server's certificate, so the client finds no chain to it.
  auto stranger = testing::makeTestCertificate({.commonName = "Other root", .isCA = true});
  auto dialed = dialTo(server.url("wss", "/"), trusting(stranger));
  EXPECT_EQ(dialed.error().kind, ErrorKind::tlsUnknownAuthority) << dialed.error().text;
  // Matched up to the colon, since the client's port after it differs from run to run.
  EXPECT_NE(logged.get_future().get().find("TLS handshake error from 127.0.0.1:"), std::string::npos);
}

TEST_F(Tls, ExpiredServerCertificateFailsVerification) {
  // Signed by the same trusted root and valid from two hours ago until a minute ago, so the dates
  // are the one thing wrong. That separates tlsVerification from tlsUnknownAuthority.
  serverLeaf = testing::makeTestCertificate(
      {.commonName = "127.0.0.1", .serverUse = true, .notBefore = -7200s, .notAfter = -60s}, &ca);
  TestServer server(echo, tlsOptions());
  EXPECT_EQ(dialTo(server.url("wss", "/"), trusting(ca)).error().kind, ErrorKind::tlsVerification);
}

TEST_F(Tls, ServerDemandingAClientCertificate) {
  auto clientCA = testing::makeTestCertificate({.commonName = "Client root", .isCA = true});
  auto client = testing::makeTestCertificate({.commonName = "CP-7", .clientUse = true}, &clientCA);
  std::promise<PeerCertificate> peer;
  TestServer server(
      [&](UpgradeRequest& request) {
        // Can be set once: if the client without a certificate got this far, the second call would
        // throw.
        peer.set_value(request.peer());
        echo(request);
      },
      tlsOptions(TrustPool{{clientCA.certificate}}));

  // With TLS 1.3 a client may finish its side of the handshake before the server's refusal
  // arrives, so the error can surface as late as the upgrade; it must keep its kind there too.
  auto without = dialTo(server.url("wss", "/"), trusting(ca));
  EXPECT_EQ(without.error().kind, ErrorKind::tlsCertificateRequired) << without.error().text;
  EXPECT_NE(without.error().text.find("tls: certificate required"), std::string::npos);

  auto tls = trusting(ca);
  // The one difference from the refused dial is this identity.
  tls.identity = client.identity();
  auto with = dialTo(server.url("wss", "/"), tls);
  ASSERT_TRUE(with) << with.error().text;
  PeerCertificate seen = peer.get_future().get();
  EXPECT_TRUE(seen.present && seen.verified);
  EXPECT_FALSE(seen.isCA);
  EXPECT_EQ(seen.commonName, "CP-7");
}

TEST_F(Tls, AnsweredRequestKeepsNoCredentials) {
  auto clientCA = testing::makeTestCertificate({.commonName = "Client root", .isCA = true});
  auto client = testing::makeTestCertificate({.commonName = "CP-7", .clientUse = true}, &clientCA);
  // What the handler saw of one request: the header before and after the answer, and the peer's
  // name after it.
  struct Seen {
    std::string before, after, commonName;
  };
  std::promise<Seen> upgraded, refused;
  TestServer server(
      [&](UpgradeRequest& request) {
        Seen seen{request.header("Authorization").value_or("-"), "", ""};
        // One handler serves both ways of answering a request; the path picks between them and
        // later the promise to set.
        bool refuse = request.path() == "/refuse";
        if (refuse) {
          request.respond(401, "Unavailable");
        } else {
          auto connection = request.upgrade(background(), "ocpp1.6");
        }
        // "-" would mean that the header is gone. The test expects an empty string: the entry
        // stays and its value is cleared.
        seen.after = request.header("Authorization").value_or("-");
        // The peer's details are read after the answer as well and must be empty, though the
        // client did present a certificate.
        seen.commonName = request.peer().commonName;
        (refuse ? refused : upgraded).set_value(seen);
      },
      tlsOptions(TrustPool{{clientCA.certificate}}));
  auto tls = trusting(ca);
  tls.identity = client.identity();
  auto dialed = dialTo(server.url("wss", "/"), tls, {{"Authorization", "Basic Q1AtNzpzZWNyZXQ="}});
  ASSERT_TRUE(dialed) << dialed.error().text;
  EXPECT_FALSE(dialTo(server.url("wss", "/refuse"), tls, {{"Authorization", "Basic Q1AtNzpzZWNyZXQ="}}));
  // Upgrade and refusal must clear the credentials alike.
  for (auto* promise : {&upgraded, &refused}) {
    Seen seen = promise->get_future().get();
    EXPECT_EQ(seen.before, "Basic Q1AtNzpzZWNyZXQ=");
    EXPECT_EQ(seen.after, "");
    EXPECT_EQ(seen.commonName, "");
  }
}

// A bare TLS handshake capped at `maxVersion`; true when it completes.
bool handshakeUpTo(std::uint16_t port, int maxVersion) {
  SSL_CTX* context = SSL_CTX_new(TLS_client_method());
  // Lowers the floor that the library's defaults may set, so that the cap below alone decides the
  // version offered.
  SSL_CTX_set_min_proto_version(context, TLS1_VERSION);
  SSL_CTX_set_max_proto_version(context, maxVersion);
  SSL_CTX_set_cipher_list(context, "DEFAULT:@SECLEVEL=0");  // lets this client offer the old versions at all
  // Joins TLS and TCP in one chain, which BIO_free_all releases as a whole. The context has its
  // own reference and is freed apart.
  BIO* bio = BIO_new_ssl_connect(context);
  BIO_set_conn_hostname(bio, ("127.0.0.1:" + std::to_string(port)).c_str());
  // No certificate check is set up here, so the result depends on the version and not on the
  // test's root.
  bool agreed = BIO_do_connect(bio) == 1 && BIO_do_handshake(bio) == 1;
  BIO_free_all(bio);
  SSL_CTX_free(context);
  return agreed;
}

TEST_F(Tls, RefusesVersionsBeforeTls12) {
  std::atomic<int> failures{0};
  auto options = tlsOptions();
  options.errorLog = [&](const std::string&) { ++failures; };
  TestServer server(echo, options);
  EXPECT_FALSE(handshakeUpTo(server.port(), TLS1_1_VERSION));
  EXPECT_FALSE(handshakeUpTo(server.port(), TLS1_VERSION));
  // The control: the same client succeeds with TLS 1.2, so the two failures come from the version.
  EXPECT_TRUE(handshakeUpTo(server.port(), TLS1_2_VERSION));
  // The server logs on its own thread, perhaps after the client has seen the refusal, hence the
  // polling for up to 30 s.
  for (auto until = Clock::now() + 30s; failures < 2 && Clock::now() < until;) std::this_thread::sleep_for(5ms);
  // A client that could not offer the old versions would fail too, but without these two lines in
  // the server's log.
  EXPECT_EQ(failures, 2) << "the server itself refused both";
}

TEST_F(Tls, ConnectionsBeyondTheBoundAreClosedBeforeTls) {
  std::promise<void> release;
  std::atomic<int> handled{0};
  auto options = tlsOptions();
  // The first connection takes the single place and keeps it while its handler waits for the
  // release.
  options.maxConnections = 1;
  TestServer server(
      [&](UpgradeRequest& request) {
        ++handled;
        auto connection = request.upgrade(background(), "ocpp1.6");
        release.get_future().wait();
      },
      options);
  auto first = dialTo(server.url("wss", "/"), trusting(ca));
  ASSERT_TRUE(first);
  auto second = dialTo(server.url("wss", "/"), trusting(ca));
  EXPECT_FALSE(second);
  // The second is cut off without a TLS alert, so the client sees the stream end or reset and not
  // a certificate or version error.
  EXPECT_TRUE(second.error().kind == ErrorKind::endOfStream || second.error().kind == ErrorKind::connectionReset)
      << second.error().text;
  release.set_value();
  first->reset();
  // The connection beyond the bound did not reach the handler.
  EXPECT_EQ(handled.load(), 1);
}

TEST(WebSocketUrl, Parts) {
  auto url = parseWebSocketUrl("WSS://[::1]:9443/ocpp/CP1?x=1#f");
  ASSERT_TRUE(url);
  // The scheme is given in capitals and comes out in lower case.
  EXPECT_EQ(url->scheme, "wss");
  // The brackets mark an IPv6 address in the URL and are not part of the host; hostHeader puts
  // them back below.
  EXPECT_EQ(url->host, "::1");
  EXPECT_EQ(url->port, 9443);
  EXPECT_EQ(url->path, "/ocpp/CP1");
  EXPECT_TRUE(url->hasQuery && url->hasFragment);
  EXPECT_EQ(hostHeader(*url), "[::1]:9443");
  EXPECT_EQ(parseWebSocketUrl("ws://h")->path, "/");
  // Defaults follow the scheme: 80 for ws, 443 for wss.
  EXPECT_EQ(parseWebSocketUrl("ws://h")->port, 80);
  EXPECT_EQ(parseWebSocketUrl("wss://h:/")->port, 443) << "an empty port is the default";
  // 65535 is the highest port, and @ and brackets are fine in a path or query although the host
  // part refuses them.
  for (const char* good : {"ws://csms.example-1.org/ocpp/CP~1", "ws://a_b:65535/", "ws://[fe80::1]/",
                           "ws://h/p@q[1]!$&'()*+,;=:", "ws://h/?q=a@b"})
    EXPECT_TRUE(parseWebSocketUrl(good)) << good;
}

// Covers characters that could break up the request and hosts that could be read in two ways. With
// a line feed let through, "X-Injected: 1" would become a header of its own in the upgrade
// request.
TEST(WebSocketUrl, RefusesWhatCouldLeaveTheRequestLine) {
  struct Case {
    const char* why;
    // A std::string, so that the zero byte case can hold its NUL: it is built with its full length
    // of 10.
    std::string url;
  } cases[] = {
      {"not a WebSocket scheme", "http://h/"},
      {"no authority marker", "wss//h"},
      {"port 0", "ws://h:0/"},
      {"port 65536", "ws://h:65536/"},
      {"port not a number", "ws://h:x/"},
      {"line feed in the path", "ws://h/ocpp/CP1\nX-Injected: 1"},
      {"carriage return and line feed in the query", "ws://h/p?a=1\r\nX: 1"},
      {"space in the path", "ws://h/ocpp/CP 1"},
      {"tab in the host", "ws://h\t/"},
      {"zero byte", std::string("ws://h/a\0b", 10)},
      {"delete", "ws://h/a\x7F"},
      {"byte above ASCII", "ws://h/\xC3\xA9"},
      {"line feed in the fragment", "ws://h/#a\nb"},
      {"empty host", "ws:///ocpp/CP1"},
      {"empty host before a port", "ws://:9000/"},
      {"user information", "wss://user:pw@h/"},
      {"empty user information", "wss://@h/"},
      {"@ in the host", "wss://h@/"},
      {"empty brackets", "ws://[]/"},
      {"brackets around a name", "ws://[host]/"},
      {"opening bracket only", "ws://[::1/"},
      {"closing bracket only", "ws://::1]/"},
      {"bracket inside a name", "ws://a[b]c/"},
      {"text after the brackets", "ws://[::1]x/"},
      {"bare IPv6 address", "ws://::1/"},
      {"backslash in the host", "ws://h\\x/"},
      {"percent sign in the host", "ws://h%41/"},
  };
  for (const auto& c : cases) EXPECT_FALSE(parseWebSocketUrl(c.url)) << c.why;
}

TEST(WebSocketUrl, DialRefusesABadUrlBeforeAnyConnection) {
  std::atomic<int> requests{0};
  TestServer server([&](UpgradeRequest& request) {
    ++requests;
    echo(request);
  });
  // The server is up and reachable, so the failure can come from the URL alone.
  auto dialed = dialTo(server.url("ws", "/ocpp/CP1\r\nX-Injected: 1"));
  EXPECT_FALSE(dialed);
  EXPECT_EQ(dialed.error().text, "invalid WebSocket URL");
  ASSERT_TRUE(dialTo(server.url("ws", "/ocpp/CP1"))) << "the server itself answers";
  // One request, from the good dial: the bad URL caused none.
  EXPECT_EQ(requests.load(), 1);
}

}  // namespace
}  // namespace ohmbrook::net
