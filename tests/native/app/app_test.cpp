/*
 * Exercises the local serve mode from its command line to its HTTP routes: option parsing, the
 * guard on request headers, the handling of a bridge request in memory, the built-in page, and the
 * dialogs that run without a window. Most tests call the functions directly. The bridge test alone
 * starts a real server and talks to it over a raw connection, because it has to look at the
 * buffers left behind afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "app/headless_dialogs.h"
#include "app/options.h"
#include "app/serve_guard.h"
#include "app/serve_limits.h"
#include "app/serve_routes.h"
#include "base/encoding.h"
#include "net/raw_exchange.h"
#include "process_memory.h"
#include "app/static_files.h"

namespace ohmbrook::app {
namespace {

TEST(Options, ReadsTheServeCommandLine) {
  std::string error;
  // The picked path is the project's own build file because a pick has to exist; the next test
  // shows a missing one refused.
  auto o = parseOptions({"--serve", "--port", "8080", "--pick", OHMBROOK_SOURCE_DIR "/CMakeLists.txt", "--open"}, error);
  ASSERT_TRUE(o) << error;
  EXPECT_TRUE(o->serve);
  EXPECT_EQ(o->port, 8080);
  EXPECT_EQ(o->picks.size(), 1u);
  EXPECT_TRUE(o->open);
  EXPECT_TRUE(o->headlessDialogs());
  // An empty command line is valid and simply leaves serve mode off.
  EXPECT_FALSE(parseOptions({}, error)->serve);
}

TEST(Options, RefusesWhatItDoesNotUnderstand) {
  const std::vector<std::vector<std::string>> bad = {
      {"--port", "1"},                     // serve options need --serve
      {"--serve", "--port", "65536"},      {"--serve", "--port", "12x"}, {"--serve", "--port"},
      {"--serve", "--save-dir", "/nonexistent/dir"}, {"--serve", "--pick", "/nonexistent/file"},
      {"--bogus"},                         {"--serve", "--self-check", "x.png"},
  };
  for (const auto& args : bad) {
    std::string error;
    // The last argument is printed on failure to show which row of the table was accepted.
    EXPECT_FALSE(parseOptions(args, error)) << args.back();
    EXPECT_FALSE(error.empty());
  }
}

TEST(ServeGuard, AcceptsOnlyItsOwnHostOriginAndToken) {
  ServeGuard guard(4242, "abc123");
  // The token stands in the fragment, which browsers do not send to the server, so it stays out of
  // the request line.
  EXPECT_EQ(guard.address(), "http://127.0.0.1:4242/?desktop=1#abc123");
  auto request = [](std::vector<std::pair<std::string, std::string>> headers) {
    net::HttpRequest r;
    r.headers = std::move(headers);
    return r;
  };
  EXPECT_TRUE(guard.sameSite(request({{"Host", "127.0.0.1:4242"}})));
  // Header names match in any case, and localhost counts as the same host as long as the origin is
  // acceptable too.
  EXPECT_TRUE(guard.sameSite(request({{"host", "localhost:4242"}, {"Origin", "http://localhost:4242"}})));
  // A missing Host is refused, whereas the first accepted request shows that a missing Origin is
  // not.
  EXPECT_FALSE(guard.sameSite(request({})));
  EXPECT_FALSE(guard.sameSite(request({{"Host", "127.0.0.1:4243"}})));
  // The port is part of the comparison, so the bare address does not match.
  EXPECT_FALSE(guard.sameSite(request({{"Host", "127.0.0.1"}})));
  EXPECT_FALSE(guard.sameSite(request({{"Host", "127.0.0.1:4242"}, {"Origin", "null"}})));
  // The scheme counts as well: the same host and port under https is a different origin.
  EXPECT_FALSE(guard.sameSite(request({{"Host", "127.0.0.1:4242"}, {"Origin", "https://127.0.0.1:4242"}})));
  // Two of a header could show this check one value and a later reader another.
  EXPECT_FALSE(guard.sameSite(request({{"Host", "127.0.0.1:4242"}, {"Host", "evil:4242"}})));
  // Even two identical values are refused, so the rule is about the number of headers and not
  // their content.
  EXPECT_FALSE(guard.sameSite(request({{"Host", "127.0.0.1:4242"}, {"Host", "127.0.0.1:4242"}})));
  EXPECT_FALSE(guard.sameSite(
      request({{"Host", "127.0.0.1:4242"}, {"Origin", "http://127.0.0.1:4242"}, {"Origin", "http://evil"}})));
  EXPECT_TRUE(guard.tokenMatches(request({{"X-Ohmbrook-Token", "abc123"}})));
  // A proper prefix of the token must not pass, so the comparison has to cover the length too.
  EXPECT_FALSE(guard.tokenMatches(request({{"X-Ohmbrook-Token", "abc12"}})));
  EXPECT_FALSE(guard.tokenMatches(request({})));
}

// The serve shell's own buffers of a bridge request; the bridge's parsing is answered by a stand-in
// that copies nothing, so that only what the routes and the HTTP server keep is counted.
TEST(ServeRoutes, ZeroTheBridgeRequestOnceItIsAnswered) {
  // A fresh random value makes a chance match elsewhere in memory practically impossible, and its
  // 48 hex digits need no escaping in the JSON body.
  const std::string secret = base::hexEncode(base::randomBytes(24));
  // Port 0 lets the system choose a free port, which is then read back for the guard and the
  // requests.
  auto bound = net::HttpServer::bind(serveServerOptions(0));
  ASSERT_TRUE(bound) << bound.error();
  auto server = std::move(bound).value();
  ServeGuard guard(server->port(), "tok");
  std::atomic<int> authorised{0};
  ServeBridge bridge{[&secret](std::string_view request) {
                       // The answer depends on whether the secret arrived. Without that, the
                       // memory count at the end could pass merely because the request never got
                       // through.
                       bool seen = request.find(secret) != std::string_view::npos;
                       return desktop::BridgeAnswer{true, seen ? R"({"result":true})" : R"({"result":false})"};
                     },
                     std::make_shared<base::WorkerPool>(2), [&authorised] { ++authorised; }};
  server->serve(serveRoutes(guard, std::move(bridge)));
  // The first call through a lazily bound system library saves the vector registers on the stack,
  // and they still hold the tail of the last copy; a first call binds them before the secret flows.
  std::string warmUp = R"({"method":"Desk.LiveStatus","args":[]})";
  testing::rawExchange(server->port(), "POST /bridge HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(server->port()) +
                                           "\r\nX-Ohmbrook-Token: tok\r\nConnection: close\r\nContent-Length: " +
                                           std::to_string(warmUp.size()) + "\r\n\r\n" + warmUp);
  std::string body;  // reserved, so that growing leaves no partial copy behind
  body.reserve(256);
  body += R"({"method":"Desk.LiveServer","args":["127.0.0.1",9443,["CP1"],[")";
  body += secret;
  body += R"("]]})";
  std::string request;
  // Reserved for the same reason as the body: the headers and body together stay below 1024 bytes,
  // so appending never reallocates and abandons a copy.
  request.reserve(1024);
  request += "POST /bridge HTTP/1.1\r\nHost: 127.0.0.1:";
  request += std::to_string(server->port());
  request += "\r\nX-Ohmbrook-Token: tok\r\nConnection: close\r\nContent-Length: ";
  request += std::to_string(body.size());
  request += "\r\n\r\n";
  request += body;
  // The request now holds its own copy, so this one is wiped before the exchange; the request
  // follows once the reply is in.
  base::wipe(body);
  std::string reply = testing::rawExchange(server->port(), request);
  base::wipe(request);
  EXPECT_NE(reply.find(R"({"result":true})"), std::string::npos) << reply;
  // One call is the warm-up and the other carries the secret, so both passed the guard.
  EXPECT_EQ(authorised.load(), 2);
  // The test's own string is still alive here, so its address is passed along to keep that copy
  // out of the count. Zero then means no other copy was found.
  EXPECT_EQ(testing::copiesInMemory(secret, secret.data()), 0u);
}

TEST(StaticFiles, ServesTheBuiltInPage) {
  ASSERT_TRUE(uiComplete());
  // The query string plays no part in finding the file, and the bare path yields the index page.
  auto index = findUiFile("/?desktop=1");
  ASSERT_TRUE(index);
  EXPECT_EQ(index->contentType, "text/html; charset=utf-8");
  EXPECT_NE(index->bytes.find("<script type=\"module\" src=\"desk.js\">"), std::string_view::npos);
  EXPECT_EQ(findUiFile("/desk.js")->contentType, "text/javascript; charset=utf-8");
  // A path that climbs out of the page's folder finds nothing, just like an unknown name.
  EXPECT_FALSE(findUiFile("/../CMakeLists.txt"));
  EXPECT_FALSE(findUiFile("/missing.js"));
}

TEST(HeadlessDialogs, SaveIntoTheFolderAndAnswerPicksInOrder) {
  namespace fs = std::filesystem;
  // The process id keeps test runs going on at the same time out of each other's folder.
  fs::path dir = fs::temp_directory_path() / ("ohmbrook-headless-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  auto dialogs = headlessDialogs(dir.string(), {"/a.pem", "/b.txt"});
  EXPECT_EQ(dialogs.summary("{}").value(), true);
  EXPECT_TRUE(fs::exists(dir / "Ohmbrook-report.json"));
  EXPECT_EQ(dialogs.raw("x").value(), true);
  EXPECT_TRUE(fs::exists(dir / "Ohmbrook-report.jsonl"));
  // Identity choices and file picks draw on one list in call order: the first call takes the first
  // path, the next call the second, and after that the answer is an empty string.
  EXPECT_EQ(dialogs.chooseIdentity().value(), "/a.pem");
  EXPECT_EQ(dialogs.pick("Ohmbrook · OCPP 1.6 · TXT").value(), "/b.txt");
  EXPECT_EQ(dialogs.pick("again").value(), "");
  auto none = headlessDialogs("", {});
  auto cancelled = none.save("%PDF");
  // Without a folder to save into, the result still holds a value, false, as if the user had
  // closed the dialog. Calling value relies on that.
  EXPECT_EQ(cancelled.value(), false) << "cancelled, not failed";
  EXPECT_EQ(none.chooseIdentity().value(), "");
  fs::remove_all(dir);
}

}  // namespace
}  // namespace ohmbrook::app
