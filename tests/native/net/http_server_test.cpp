/*
 * Drives an HttpServer on a loopback port with hand-written bytes and checks its answers, its
 * limits and how it ends connections. Most tests start it through serving() with a pair of routes:
 * a gate that sees the head and may refuse, and a handler that gets the whole request and answers
 * through a responder. The server works on threads of its own while the test thread plays the
 * client, so state shared with a handler is atomic or locked. The last test covers the
 * RepeatedErrorLog by itself.
 */
#include "net/http_server.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "base/encoding.h"
#include "net/detail/repeated_error_log.h"
#include "net/raw_exchange.h"
#include "process_memory.h"

namespace ohmbrook::net {
namespace {

using namespace std::chrono_literals;
using testing::connectLoopback;
using testing::rawExchange;

HttpResponse text(int status, std::string body) { return {status, {{"Content-Type", "text/plain"}}, std::move(body)}; }

// Echoes the body; a request with "X-Deny" is refused at the gate, before its body is read.
HttpRoutes echoRoutes(std::atomic<int>* handled = nullptr) {
  // The gate: a response ends the request here, nullopt lets it go on to the handler.
  return {[](const HttpRequest& head) -> std::optional<HttpResponse> {
            if (head.hasHeader("X-Deny")) return text(403, "denied");
            return std::nullopt;
          },
          [handled](HttpRequest request, HttpResponder respond) {
            // Counts handler calls alone, so a request refused by the gate or by the parser leaves
            // the number unchanged.
            if (handled) ++*handled;
            respond(text(200, request.method + " " + request.target + " " + request.body));
          }};
}

// Binds and starts a server; a failed bind is recorded as a test failure and gives nullptr. Tests
// ask the server for its port.
std::unique_ptr<HttpServer> serving(HttpRoutes routes, HttpServerOptions options = {}) {
  auto bound = HttpServer::bind(std::move(options));
  if (!bound) ADD_FAILURE() << bound.error();
  if (!bound) return nullptr;
  auto server = std::move(bound).value();
  server->serve(std::move(routes));
  return server;
}

// A partial send counts as failure, there is no retry. MSG_NOSIGNAL turns a write to a closed peer
// into an error where SIGPIPE would end the whole test program.
bool sendAll(int fd, std::string_view bytes) {
  return ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
}

// Reads until `until` appears or the peer closes; what was read.
std::string readUntil(int fd, std::string_view until) {
  std::string got;
  char buffer[4096];
  // Searches all text so far, so a marker split across two reads is still found. The 30 s receive
  // limit set by connectLoopback ends the loop when the peer stays silent.
  while (got.find(until) == std::string::npos) {
    ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) break;
    got.append(buffer, static_cast<std::size_t>(n));
  }
  return got;
}

// True when the peer closed the connection without sending anything more.
bool closedSilently(int fd) {
  char byte = 0;
  // recv gives 0 just for an orderly end. Data gives 1, and a reset or the 30 s limit gives -1, so
  // both count as false.
  return ::recv(fd, &byte, 1, 0) == 0;
}

// An empty reply yields an empty string, which then fails the comparison with a readable message.
std::string statusLine(const std::string& reply) { return reply.substr(0, 12); }  // "HTTP/1.1 200"

TEST(HttpServer, BindFailuresAreValues) {
  HttpServerOptions bad;
  bad.address = "not-an-address";
  auto invalid = HttpServer::bind(bad);
  ASSERT_FALSE(invalid);
  EXPECT_EQ(invalid.error(), "invalid listen address not-an-address");

  auto first = serving(echoRoutes());
  HttpServerOptions taken;
  // The first server is still alive and holds this port, so the second bind must fail.
  taken.port = first->port();
  auto second = HttpServer::bind(taken);
  ASSERT_FALSE(second);
  // A prefix test, because what follows the last colon is the reason and is left open.
  EXPECT_EQ(second.error().rfind("cannot listen on 127.0.0.1:" + std::to_string(first->port()) + ": ", 0), 0u)
      << second.error();
}

TEST(HttpServer, KeepsAConnectionAliveAcrossRequests) {
  auto server = serving(echoRoutes());
  // Both requests go out in one write. The second asks for the close that ends rawExchange's read;
  // without it the exchange would sit out its 30 s limit.
  std::string reply = rawExchange(server->port(),
                                  "POST /a HTTP/1.1\r\nHost: h\r\nContent-Length: 3\r\n\r\none"
                                  "GET /b?q HTTP/1.1\r\nHost: h\r\nConnection: close\r\n\r\n");
  EXPECT_NE(reply.find("POST /a one"), std::string::npos) << reply;
  // The trailing space is part of the echo: method, target and then an empty body.
  EXPECT_NE(reply.find("GET /b?q "), std::string::npos) << reply;
  EXPECT_EQ(reply.find("HTTP/1.1 200"), 0u);
  // Searching from position 1 skips the first status line, so a hit proves a second response on
  // the same connection.
  EXPECT_NE(reply.find("HTTP/1.1 200", 1), std::string::npos);
}

TEST(HttpServer, RefusesWhatItCannotReadWithTheFittingStatus) {
  HttpServerOptions options;
  // Small limits let the cases pass them narrowly: a declared length of 17 against 16, and chunks
  // of hex 10 and 1, which is 16 + 1 = 17 bytes.
  options.maxBody = 16;
  options.maxHeader = 512;
  std::atomic<int> handled{0};
  auto server = serving(echoRoutes(&handled), options);
  struct Case {
    const char* why;
    std::string request;
    const char* status;
  };
  const Case cases[] = {
      {"declared body over the limit", "POST / HTTP/1.1\r\nHost: h\r\nContent-Length: 17\r\n\r\n", "HTTP/1.1 413"},
      {"chunked body over the limit",
       "POST / HTTP/1.1\r\nHost: h\r\nTransfer-Encoding: chunked\r\n\r\n10\r\n0123456789abcdef\r\n1\r\nx\r\n0\r\n\r\n",
       "HTTP/1.1 413"},
      {"head over the limit", "GET / HTTP/1.1\r\nHost: h\r\nX-Pad: " + std::string(600, 'p') + "\r\n\r\n",
       "HTTP/1.1 431"},
      {"no Host", "GET / HTTP/1.1\r\n\r\n", "HTTP/1.1 400"},
      {"two Host headers", "GET / HTTP/1.1\r\nHost: h\r\nHost: evil\r\n\r\n", "HTTP/1.1 400"},
      {"not HTTP", "HELLO\r\n\r\n", "HTTP/1.1 400"},
      {"body at the limit", "POST / HTTP/1.1\r\nHost: h\r\nConnection: close\r\nContent-Length: 16\r\n\r\n0123456789abcdef",
       "HTTP/1.1 200"},
  };
  // The refused requests do not ask for a close, so the server has to close after its error answer
  // for rawExchange to return promptly. The accepted one asks for it itself.
  for (const auto& c : cases) EXPECT_EQ(statusLine(rawExchange(server->port(), c.request)), c.status) << c.why;
  // Just the body of exactly 16 bytes reached the handler.
  EXPECT_EQ(handled.load(), 1);
}

TEST(HttpServer, TheGateRefusesBeforeTheBodyIsRead) {
  std::atomic<int> handled{0};
  auto server = serving(echoRoutes(&handled));
  // Only the head is sent; the answer must come without the megabyte it announces.
  int refused = connectLoopback(server->port());
  ASSERT_TRUE(sendAll(refused, "POST / HTTP/1.1\r\nHost: h\r\nX-Deny: 1\r\nContent-Length: 1000000\r\n\r\n"));
  EXPECT_EQ(statusLine(readUntil(refused, "denied")), "HTTP/1.1 403");
  ::close(refused);

  int admitted = connectLoopback(server->port());
  ASSERT_TRUE(sendAll(admitted, "POST / HTTP/1.1\r\nHost: h\r\nContent-Length: 4\r\n\r\n"));
  // Gives a handler that was wrongly called on the head alone time to show up in the count.
  std::this_thread::sleep_for(100ms);
  // Zero also proves that the refused request above did not reach the handler.
  EXPECT_EQ(handled.load(), 0);  // waits for the body
  ASSERT_TRUE(sendAll(admitted, "body"));
  EXPECT_NE(readUntil(admitted, "POST / body").find("POST / body"), std::string::npos);
  ::close(admitted);
  EXPECT_EQ(handled.load(), 1);
}

TEST(HttpServer, Answers100ContinueOnlyToWhatTheGateLetThrough) {
  auto server = serving(echoRoutes());
  int fd = connectLoopback(server->port());
  ASSERT_TRUE(sendAll(fd, "POST /c HTTP/1.1\r\nHost: h\r\nExpect: 100-continue\r\nContent-Length: 2\r\n\r\n"));
  // Compared as a whole: the interim answer comes alone, as the final one needs the two body bytes
  // not yet sent.
  EXPECT_EQ(readUntil(fd, "\r\n\r\n"), "HTTP/1.1 100 Continue\r\n\r\n");
  ASSERT_TRUE(sendAll(fd, "ok"));
  std::string reply = readUntil(fd, "POST /c ok");
  EXPECT_EQ(statusLine(reply), "HTTP/1.1 200");
  ::close(fd);

  std::string refused = rawExchange(
      server->port(), "POST / HTTP/1.1\r\nHost: h\r\nX-Deny: 1\r\nExpect: 100-continue\r\nContent-Length: 2\r\n\r\n");
  EXPECT_EQ(statusLine(refused), "HTTP/1.1 403");
  // The client is told 403 at once and is not invited to send a body that nobody would read.
  EXPECT_EQ(refused.find("100 Continue"), std::string::npos);
}

TEST(HttpServer, ClosesPeersThatAreTooSlow) {
  HttpServerOptions options;
  options.headTimeout = 200ms;
  options.bodyTimeout = 200ms;
  auto server = serving(echoRoutes(), options);
  // The empty string and the cut-off head run into headTimeout. The third has a complete head but
  // 3 of 9 body bytes, so bodyTimeout ends it.
  for (const char* partial : {"", "GET / HTTP/1.1\r\nHo", "POST / HTTP/1.1\r\nHost: h\r\nContent-Length: 9\r\n\r\nabc"}) {
    int fd = connectLoopback(server->port());
    ASSERT_TRUE(sendAll(fd, partial));
    // A slow peer gets a plain close without any response bytes. The client's own limit is 30 s,
    // so a server that kept waiting would fail here.
    EXPECT_TRUE(closedSilently(fd)) << partial;
    ::close(fd);
  }
  EXPECT_EQ(statusLine(rawExchange(server->port(), "GET / HTTP/1.1\r\nHost: h\r\nConnection: close\r\n\r\n")),
            "HTTP/1.1 200");
}

TEST(HttpServer, ClosesConnectionsBeyondItsBoundAndServesAgainOnceTheyGo) {
  HttpServerOptions options;
  options.maxConnections = 2;
  auto server = serving(echoRoutes(), options);
  // Asks for a close so that a probe that is let in returns and gives its place back.
  const std::string request = "GET / HTTP/1.1\r\nHost: h\r\nConnection: close\r\n\r\n";
  int idle[2] = {connectLoopback(server->port()), connectLoopback(server->port())};
  // Both idle ones are sessions once a request on a third connection is refused.
  bool full = false;
  // The server accepts on its own threads, so the idle connections may not count yet. An empty
  // reply means the probe was turned away; up to 200 tries with 10 ms pauses allow about two
  // seconds.
  for (int i = 0; i < 200 && !full; ++i) {
    full = rawExchange(server->port(), request).empty();
    if (!full) std::this_thread::sleep_for(10ms);
  }
  EXPECT_TRUE(full);
  for (int fd : idle) ::close(fd);
  std::string reply;
  // The server needs a moment to notice that the idle peers left, hence the same polling.
  for (int i = 0; i < 200 && reply.empty(); ++i) {
    reply = rawExchange(server->port(), request);
    if (reply.empty()) std::this_thread::sleep_for(10ms);
  }
  EXPECT_EQ(statusLine(reply), "HTTP/1.1 200");
}

// Out of descriptors, the listener waits and logs the error once instead of spinning on it and
// flooding standard error, and serves again once descriptors come back.
TEST(HttpServer, BacksOffAndLogsOnceWhileDescriptorsRunOut) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizers' own checks need free descriptors (a pipe per check)";
#endif
  auto server = serving(echoRoutes());
  ASSERT_TRUE(server);
  const std::uint16_t port = server->port();

  char logPath[] = "/tmp/ohmbrook-http-log-XXXXXX";
  // The log file and the copy of standard error are opened while descriptors are still to be had.
  int log = ::mkstemp(logPath);
  ASSERT_GE(log, 0);
  int savedStderr = ::dup(2);
  ::dup2(log, 2);
  rlimit limit{};
  ::getrlimit(RLIMIT_NOFILE, &limit);
  // Lowers the soft limit alone. The hard limit stays, so the process may raise the soft one again
  // afterwards.
  rlimit lowered = limit;
  lowered.rlim_cur = 256;
  ::setrlimit(RLIMIT_NOFILE, &lowered);
  std::vector<int> filler;
  filler.reserve(256);
  // Duplicates standard input until dup fails; from then on the process has no free descriptor and
  // the server's accept fails too.
  for (int fd; (fd = ::dup(0)) >= 0;) filler.push_back(fd);

  // Processor time is measured from here to the child's end, the stretch in which the listener
  // cannot accept.
  rusage before{};
  ::getrusage(RUSAGE_SELF, &before);
  // The peer is a child with its own descriptor table; it allocates nothing after the fork.
  pid_t child = ::fork();
  if (child == 0) {
    // Closes the child's copies alone, which frees descriptors for its sockets while the parent
    // stays full.
    for (int fd : filler) ::close(fd);
    int held[16];
    // The kernel completes these connections from the listen backlog although the server cannot
    // accept them, so its listener stays readable for the whole second.
    for (int& fd : held) fd = connectLoopback(port);
    timespec second{1, 0};
    ::nanosleep(&second, nullptr);
    for (int fd : held) ::close(fd);
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  rusage after{};
  ::getrusage(RUSAGE_SELF, &after);

  // Descriptors and standard error come back before the first expectation, so that a failure can
  // be printed.
  for (int fd : filler) ::close(fd);
  ::setrlimit(RLIMIT_NOFILE, &limit);
  ::dup2(savedStderr, 2);
  ::close(savedStderr);
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
  // User plus system time of the whole process; waiting costs next to nothing, a retry loop would
  // use up most of the second.
  double cpu = seconds(after.ru_utime) + seconds(after.ru_stime) - seconds(before.ru_utime) - seconds(before.ru_stime);

  std::string logged;
  char buffer[4096];
  ::lseek(log, 0, SEEK_SET);
  for (ssize_t n; (n = ::read(log, buffer, sizeof buffer)) > 0;) logged.append(buffer, static_cast<std::size_t>(n));
  ::close(log);
  ::unlink(logPath);

  std::size_t lines = 0;
  // This is the system's text for EMFILE; each occurrence stands for one logged error.
  for (auto at = logged.find("Too many open files"); at != std::string::npos; at = logged.find("Too many open files", at + 1))
    ++lines;
  EXPECT_EQ(lines, 1u) << logged.substr(0, 400);
  EXPECT_LT(cpu, 0.5) << "the listener spun for the second the descriptors were gone";
  std::string reply;
  // The listener may still be waiting out its pause, so the first tries can come back empty.
  for (int i = 0; i < 200 && reply.empty(); ++i) {
    reply = rawExchange(port, "GET / HTTP/1.1\r\nHost: h\r\nConnection: close\r\n\r\n");
    if (reply.empty()) std::this_thread::sleep_for(10ms);
  }
  EXPECT_EQ(statusLine(reply), "HTTP/1.1 200");
}

// A handler that keeps its responder until the test lets it go.
struct HeldResponder {
  // Guards respond, which a server thread fills and the test thread takes out.
  std::mutex mu;
  std::condition_variable arrived;
  std::optional<HttpResponder> respond;

  HttpRoutes routes() {
    // The empty first member means no gate. The handler keeps a pointer to this object, so tests
    // declare it before the server and it is destroyed after it.
    return {{}, [this](HttpRequest, HttpResponder r) {
              std::lock_guard lock(mu);
              respond = std::move(r);
              arrived.notify_all();
            }};
  }
  // Blocks until a request has arrived, then hands its responder to the caller. The predicate
  // covers a request that came before the wait began.
  HttpResponder wait() {
    std::unique_lock lock(mu);
    arrived.wait(lock, [this] { return respond.has_value(); });
    HttpResponder r = std::move(*respond);
    // A moved-from optional still has a value; without the reset the next wait would return at
    // once with an empty responder.
    respond.reset();
    return r;
  }
};

TEST(HttpServer, StoppingWhileAHandlerIsPendingDropsItsLateAnswer) {
  HeldResponder held;
  auto server = serving(held.routes());
  int fd = connectLoopback(server->port());
  ASSERT_TRUE(sendAll(fd, "GET / HTTP/1.1\r\nHost: h\r\n\r\n"));
  HttpResponder respond = held.wait();
  server->stop();
  // Answered after the stop but before the server is destroyed; the client must see a close and no
  // byte of this text.
  respond(text(200, "late"));
  server.reset();
  EXPECT_TRUE(closedSilently(fd));
  ::close(fd);
  respond(text(200, "later still"));  // the server is gone: nothing happens
}

// The inner braces destroy the responder unused, and its end alone has to produce the answer, or
// the client would wait for nothing.
TEST(HttpServer, AResponderDroppedWithoutAnAnswerAnswers500) {
  HeldResponder held;
  auto server = serving(held.routes());
  int fd = connectLoopback(server->port());
  ASSERT_TRUE(sendAll(fd, "GET / HTTP/1.1\r\nHost: h\r\n\r\n"));
  { HttpResponder dropped = held.wait(); }
  EXPECT_EQ(statusLine(readUntil(fd, "no answer")), "HTTP/1.1 500");
  ::close(fd);
}

TEST(HttpServer, LeavesNoCopyOfARequestBodyOnceTheHandlerWipedItsOwn) {
  // Fresh random bytes, 48 hex characters, so that a match in memory can come from this request
  // alone.
  const std::string secret = base::hexEncode(base::randomBytes(24));
  auto server = serving({{}, [](HttpRequest request, HttpResponder respond) {
                           // The size is taken before the wipe and sent back to prove that the
                           // whole body had arrived.
                           std::size_t size = request.body.size();
                           base::wipe(request.body);
                           respond(text(200, std::to_string(size)));
                         }});
  // Large enough to take several reads and to make the server's buffers grow.
  std::string padding(300000, 'p');
  std::string request;
  // Reserved up front, as a string that grows leaves its old buffer behind in freed memory. The
  // 1024 spare bytes hold the head and the secret.
  request.reserve(padding.size() + 1024);
  request += "POST / HTTP/1.1\r\nHost: h\r\nConnection: close\r\nContent-Length: ";
  request += std::to_string(padding.size() + secret.size());
  request += "\r\n\r\n";
  request += padding;
  request += secret;
  std::string reply = rawExchange(server->port(), request);
  // The client's own copy must go before the search, or it would be counted as well.
  base::wipe(request);
  EXPECT_NE(reply.find("\r\n\r\n" + std::to_string(padding.size() + secret.size())), std::string::npos) << reply;
  // secret itself still holds the text; its address goes along with the call, and 0 is expected
  // for everything else.
  EXPECT_EQ(testing::copiesInMemory(secret, secret.data()), 0u);
}

TEST(RepeatedErrorLog, LogsATextOnceUntilItsQuietPeriodPassed) {
  std::vector<std::string> lines;
  RepeatedErrorLog quiet(std::chrono::hours(1), [&](std::string_view line) { lines.emplace_back(line); });
  for (int i = 0; i < 1000; ++i) quiet.report("http accept: Too many open files");
  // Another text is logged at once, although the quiet period of the first one is still running.
  quiet.report("http write: other");
  EXPECT_EQ(lines, (std::vector<std::string>{"http accept: Too many open files", "http write: other"}));

  lines.clear();
  RepeatedErrorLog brief(50ms, [&](std::string_view line) { lines.emplace_back(line); });
  // The first report is logged and the next two are counted. After 60 ms the 50 ms period is over,
  // so the fourth is logged with "2 more".
  for (int i = 0; i < 3; ++i) brief.report("x");
  std::this_thread::sleep_for(60ms);
  brief.report("x");
  EXPECT_EQ(lines, (std::vector<std::string>{"x", "x (2 more since the last report)"}));
}

}  // namespace
}  // namespace ohmbrook::net
