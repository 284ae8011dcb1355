// The serve shell's bridge end to end: its routes, the real Desk behind the desktop bridge
// protocol, and a station password that must be gone from memory once the call is answered.
#include <gtest/gtest.h>

#include "app/serve_guard.h"
#include "app/serve_limits.h"
#include "app/serve_routes.h"
#include "app/start_up.h"
#include "base/encoding.h"
#include "net/raw_exchange.h"
#include "process_memory.h"

namespace ohmbrook::app {
namespace {

// Appends without temporaries: a temporary holding the secret would be freed unwiped by the test.
void append(std::string& out, std::initializer_list<std::string_view> parts) {
  for (auto part : parts) out.append(part);
}

std::string bridgePost(std::uint16_t port, std::string_view body) {
  std::string request;
  request.reserve(2048);
  append(request, {"POST /bridge HTTP/1.1\r\nHost: 127.0.0.1:", std::to_string(port),
                   "\r\nX-Ohmbrook-Token: tok\r\nConnection: close\r\nContent-Length: ", std::to_string(body.size()),
                   "\r\n\r\n", body});
  std::string reply = testing::rawExchange(port, request);
  base::wipe(request);
  return reply;
}

TEST(ServeBridge, AnswersThroughDeskAndKeepsNoCopyOfTheStationPasswords) {
  // The scan looks for the password's tail, past the bytes a freed block loses to the allocator.
  // Longer than a station password may be (refused with the port anyway): blocks of this size are
  // rarely taken again before the scan, so a copy freed unwiped is still there to be found.
  const std::string head = base::hexEncode(base::randomBytes(16));
  const std::string tail = base::hexEncode(base::randomBytes(300));
  Services services{desktop::Dialogs{}};
  auto bound = net::HttpServer::bind(serveServerOptions(0));
  ASSERT_TRUE(bound) << bound.error();
  auto server = std::move(bound).value();
  ServeGuard guard(server->port(), "tok");
  ServeBridge bridge{[&services](std::string_view request) {
                       return desktop::answerBridge(*services.desk, services.root, request);
                     },
                     services.pool, nullptr};
  server->serve(serveRoutes(guard, std::move(bridge)));

  // Also binds the lazily bound library calls before the secret flows (see the routes' own test).
  std::string status = bridgePost(server->port(), R"({"method":"Desk.FirmwareStats","args":[[-1,-2,100,200,300],1]})");
  EXPECT_NE(status.find(R"({"result":[5,1,1,3,300]})"), std::string::npos) << status;

  std::string body;
  body.reserve(1024);
  // Port 80 is refused after the passwords were read, so the call needs no free port.
  append(body, {R"({"method":"Desk.LiveServer","args":["127.0.0.1",80,["CP1"],[")", head, tail, R"("]]})"});
  std::string reply = bridgePost(server->port(), body);
  base::wipe(body);
  EXPECT_NE(reply.find(R"({"error":"invalid live configuration"})"), std::string::npos) << reply;
  EXPECT_EQ(testing::copiesInMemory(tail, tail.data()), 0u);

  std::string refused = bridgePost(server->port(), R"({"method":"Desk.LiveServer","args":)");
  EXPECT_NE(refused.find("HTTP/1.1 400"), std::string::npos) << refused;
  EXPECT_NE(refused.find(R"({"error":"invalid bridge request: )"), std::string::npos) << refused;
  server->stop();
}

}  // namespace
}  // namespace ohmbrook::app
