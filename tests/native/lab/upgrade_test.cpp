// Which upgrade requests the one-shot server refuses, and that a refusal leaves the run alone.
#include <gtest/gtest.h>

#include "lab_peer.h"

namespace ohmbrook::lab {
namespace {

using testing::LabPeer;

std::string upgradeRequest(const std::string& path, const std::string& extra) {
  return "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
         "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n" + extra + "\r\n";
}

bool denied(const std::string& answer) {
  return answer.rfind("HTTP/1.1 403", 0) == 0 && answer.size() >= 6 && answer.substr(answer.size() - 6) == "denied";
}

TEST(OneShotServer, ListensOnLoopbackWithAFreshToken) {
  LabPeer a("normal");
  LabPeer b("201-normal");
  EXPECT_EQ(a.server().url().rfind("ws://127.0.0.1:", 0), 0u);
  EXPECT_EQ(a.server().url().substr(a.server().url().size() - 7), "/LAB-01");
  EXPECT_NE(a.server().url(), b.server().url());
  EXPECT_EQ(a.server().token().size(), 26u);
  EXPECT_EQ(a.server().token().find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ234567"), std::string::npos);
  EXPECT_NE(a.server().token(), b.server().token());
}

TEST(OneShotServer, RefusesEveryRequestThatFailsACheck) {
  LabPeer peer("normal");
  const std::string auth = "Authorization: Bearer " + peer.server().token() + "\r\n";
  const std::string protocol = "Sec-WebSocket-Protocol: ocpp1.6\r\n";
  struct Case {
    const char* what;
    std::string path, headers;
  };
  const Case cases[] = {
      {"other path", "/LAB-02", auth + protocol},
      {"path with a suffix", "/LAB-01/x", auth + protocol},
      {"origin", "/LAB-01", auth + protocol + "Origin: http://127.0.0.1\r\n"},
      {"wrong token", "/LAB-01", "Authorization: Bearer AAAAAAAAAAAAAAAAAAAAAAAAAA\r\n" + protocol},
      {"basic credentials", "/LAB-01", "Authorization: Basic bGFiOmxhYg==\r\n" + protocol},
      {"no token", "/LAB-01", protocol},
      {"both protocols", "/LAB-01", auth + "Sec-WebSocket-Protocol: ocpp1.6, ocpp2.0.1\r\n"},
      {"other protocol", "/LAB-01", auth + "Sec-WebSocket-Protocol: ocpp2.0.1\r\n"},
      {"no protocol", "/LAB-01", auth},
  };
  std::uint16_t port = testing::portOf(peer.server().url());
  for (const auto& c : cases) EXPECT_TRUE(denied(testing::rawExchange(port, upgradeRequest(c.path, c.headers)))) << c.what;

  // None of them used up the one connection of the run.
  peer.connect("ocpp1.6");
  EXPECT_EQ(peer.socket->subprotocol(), "ocpp1.6");
}

TEST(OneShotServer, AcceptsOneConnectionOnly) {
  LabPeer peer("201-normal");
  peer.connect("ocpp2.0.1");
  std::string request = upgradeRequest("/LAB-01", "Authorization: Bearer " + peer.server().token() +
                                                      "\r\nSec-WebSocket-Protocol: ocpp2.0.1\r\n");
  EXPECT_TRUE(denied(testing::rawExchange(testing::portOf(peer.server().url()), request)));
  auto second = peer.dial({{"Authorization", "Bearer " + peer.server().token()}}, "ocpp2.0.1");
  ASSERT_FALSE(second);
  EXPECT_EQ(second.error().httpStatus, 403);
  // The first connection is still served.
  auto reply = peer.call(base::Json::array({2, "h", "Heartbeat", base::Json::object()}));
  EXPECT_EQ(reply[2], "ProtocolError");
}

}  // namespace
}  // namespace ohmbrook::lab
