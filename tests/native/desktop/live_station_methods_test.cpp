/*
 * Checks the methods that make the desk act as a charging station and connect out to a server.
 * LiveAccess may first ask for a client identity and a private CA through dialogs, so the tests
 * count how often each dialog opens as well as comparing the error, which pins the order of the
 * checks. The other methods need no dialog and are tested for starting a session and for refusing
 * a second one while it runs.
 */
#include "desktop/live_station_methods.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "answer.h"
#include "desktop/desk.h"
#include "live/live_station.h"
#include "net/test_certificates.h"

namespace ohmbrook::desktop {
namespace {

using base::Json;

Answer call(Desk& desk, std::string_view method, const Json& args) {
  return seen(desk.call(base::Context::background(), method, args));
}

// The stream closes before the path is returned, so the file is complete when a dialog hands it
// out. The process id keeps parallel runs apart.
std::string writeFile(const std::string& name, const std::string& text) {
  auto path = std::filesystem::temp_directory_path() / ("ohmbrook-station-" + std::to_string(::getpid()) + "-" + name);
  std::ofstream(path) << text;
  return path.string();
}

// No test here starts a server at this address. A call without an error means that a session has
// started, not that a connection was made. The path ends in the station's id, and the two have to
// match.
const std::string url = "wss://127.0.0.1:1/ocpp/CP1";
const std::string password = ohmbrook::testing::passwordA;

struct Counted {
  int identity = 0;
  int pick = 0;
};

// A desk whose identity dialog and pick dialog answer with the given paths and count their use.
std::unique_ptr<Desk> deskAnswering(Counted& counted, std::optional<std::string> identityPath,
                                    std::optional<std::string> caPath) {
  // A dialog is installed only when a path is given, so nullopt means that the desk has no such
  // dialog, while an empty string means that the user cancelled it.
  Dialogs dialogs;
  if (identityPath)
    dialogs.chooseIdentity = [&counted, identityPath] {
      ++counted.identity;
      return Chosen(*identityPath);
    };
  if (caPath)
    dialogs.pick = [&counted, caPath](const std::string& title) {
      ++counted.pick;
      EXPECT_EQ(title, "Ohmbrook \u00B7 CA \u00B7 PEM");
      return Chosen(*caPath);
    };
  return newDesk(std::move(dialogs));
}

TEST(LiveStationMethods, IdentityAndCaDialogsAndTheirMessages) {
  // One root signs both leaves, so the server certificate can be refused only for its use, not for
  // its issuer.
  auto caCert = ohmbrook::testing::makeTestCertificate({.commonName = "Private root", .isCA = true});
  auto client = ohmbrook::testing::makeTestCertificate({.commonName = "CP1", .clientUse = true}, &caCert);
  auto serverOnly = ohmbrook::testing::makeTestCertificate({.commonName = "127.0.0.1", .serverUse = true}, &caCert);
  // An identity needs the certificate and its private key together in one PEM file; a CA file must
  // hold a certificate that is a CA.
  std::string identityFile = writeFile("identity.pem", client.pem() + client.keyPem());
  std::string serverFile = writeFile("server.pem", serverOnly.pem() + serverOnly.keyPem());
  std::string caFile = writeFile("ca.pem", caCert.pem());

  struct Case {
    const char* why;
    std::optional<std::string> identityPath, caPath;
    Json args;
    std::string error;
    int identityDialogs, pickDialogs;
  };
  // The fifth argument asks for a client identity and the seventh for a private CA. Identity and
  // password exclude each other, and this is checked before a dialog opens, as are the URL and the
  // password. For the identity, a missing dialog and a cancelled one have different messages; for
  // the CA both give "invalid analysis data". A refused identity ends the call, so the CA dialog
  // is not reached and its count stays 0.
  const Case cases[] = {
      {"identity with a password: refused before any dialog", identityFile, caFile,
       Json::array({url, "CP1", password, "ocpp1.6", true, false, false}), "client identity unavailable", 0, 0},
      {"identity without an identity dialog", std::nullopt, caFile, Json::array({url, "CP1", "", "ocpp1.6", true, false, false}),
       "client identity unavailable", 0, 0},
      {"identity dialog cancelled", "", caFile, Json::array({url, "CP1", "", "ocpp1.6", true, false, false}),
       "no identity selected", 1, 0},
      {"a certificate for server use only", serverFile, caFile,
       Json::array({url, "CP1", "", "ocpp1.6", true, false, false}), "invalid client identity", 1, 0},
      {"a CA file as identity", caFile, caFile, Json::array({url, "CP1", "", "ocpp1.6", true, false, false}),
       "invalid client identity", 1, 0},
      {"a bad URL is refused before the dialog", identityFile, caFile,
       Json::array({"ws://127.0.0.1:1/ocpp/CP1", "CP1", "", "ocpp1.6", true, false, false}), "invalid live configuration", 0, 0},
      {"private CA, none picked", identityFile, "", Json::array({url, "CP1", password, "ocpp1.6", false, false, true}),
       "invalid analysis data", 0, 1},
      {"private CA that is a leaf", identityFile, identityFile,
       Json::array({url, "CP1", password, "ocpp1.6", false, false, true}), "invalid analysis data", 0, 1},
      {"private CA without a pick dialog", identityFile, std::nullopt,
       Json::array({url, "CP1", password, "ocpp1.6", false, false, true}), "invalid analysis data", 0, 0},
      {"password of 15 bytes", identityFile, caFile, Json::array({url, "CP1", "fifteen-bytes!!", "ocpp1.6", false, false, false}),
       "invalid live configuration", 0, 0},
      {"identity and private CA", identityFile, caFile, Json::array({url, "CP1", "", "ocpp2.0.1", true, true, true}), "", 1, 1},
  };
  for (const auto& c : cases) {
    // The dialogs hold a reference to this, so it has to be declared before the desk and outlive
    // it. A new one for each row starts the counts at 0.
    Counted counted;
    auto desk = deskAnswering(counted, c.identityPath, c.caPath);
    EXPECT_EQ(call(*desk, "Desk.LiveAccess", c.args).error, c.error) << c.why;
    EXPECT_EQ(counted.identity, c.identityDialogs) << c.why;
    EXPECT_EQ(counted.pick, c.pickDialogs) << c.why;
    // The last row succeeds and leaves a session running, which has to end before the desk goes
    // away.
    desk->bench.stop();
  }
  // All rows share these files, so they are removed only after the loop.
  for (const auto& file : {identityFile, serverFile, caFile}) std::filesystem::remove(file);
}

TEST(LiveStationMethods, StationConnectAndVirtualStartTheHub) {
  struct Case {
    const char* method;
    Json args;
  };
  // Both methods take the URL, the id, a password and the protocol; LiveConnect takes two more
  // flags.
  const Case cases[] = {
      {"Desk.LiveStation", Json::array({url, "CP1", password, "ocpp1.6"})},
      {"Desk.LiveConnect", Json::array({url, "CP1", password, "ocpp2.1", false, true})},
  };
  for (const auto& c : cases) {
    // The desk has no dialogs, so a success also shows that neither method needs one for these
    // arguments.
    auto desk = newDesk({});
    ASSERT_EQ(call(*desk, c.method, c.args).error, "") << c.method;
    Json status = seen(desk->call(base::Context::background(), "Desk.LiveStatus", Json::array())).result;
    EXPECT_EQ(status["address"], url);
    EXPECT_EQ(status["runs"][0]["client"], true);
    // The same arguments have just been accepted, so only the running session can be the reason
    // for the refusal.
    EXPECT_EQ(call(*desk, c.method, c.args).error, "invalid live configuration") << "a session runs";
    desk->bench.stop();
  }
  auto desk = newDesk({});
  // The URL ends in CP1 while the id is CP2, and the mismatch alone is refused: the same call with
  // CP1 succeeds above.
  EXPECT_EQ(call(*desk, "Desk.LiveStation", Json::array({url, "CP2", password, "ocpp1.6"})).error,
            "invalid live configuration");
  EXPECT_EQ(call(*desk, "Desk.LiveVirtual", Json::array({80})).error, "invalid live configuration");
  // A number in quotes is a wrong argument type and fails differently from port 80, which has the
  // right type but a refused value.
  EXPECT_NE(call(*desk, "Desk.LiveVirtual", Json::array({"9443"})).error, "");
}

}  // namespace
}  // namespace ohmbrook::desktop
