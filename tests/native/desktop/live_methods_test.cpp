/*
 * Drives the live server methods through the desk, from a stopped hub through a running session
 * and back. The test helpers work on desk->bench, the same hub that the named methods use, so a
 * station connected there shows up in the status, captures and exports. The dialogs are lambdas
 * that keep what they are given or answer with a path set by the test. Stopping ends the session
 * but keeps its runs, which can be cleared only after that.
 */
#include "desktop/live_methods.h"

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
using base::parseJson;

Answer call(Desk& desk, std::string_view method, const char* args = "[]") {
  return seen(desk.call(base::Context::background(), method, parseJson(args)));
}

TEST(LiveMethods, StoppedDeskAnswersWithoutDialogs) {
  auto desk = newDesk({});
  // Comparing the written text pins the order of the members as well. The doctor text is empty
  // until a first LiveStop, even one without a session, turns it into "Stopped".
  EXPECT_EQ(base::writeJson(call(*desk, "Desk.LiveStatus").result),
            R"({"remaining":0,"address":"","doctor":"","runs":[]})");
  EXPECT_EQ(call(*desk, "Desk.LiveInterfaces").result[0], "127.0.0.1");
  // Index -1 asks for the CA certificate, and 0 and up for a run's capture; here neither exists.
  EXPECT_EQ(call(*desk, "Desk.LiveExport", "[-1]").error, "nothing to save");
  EXPECT_EQ(call(*desk, "Desk.LiveExport", "[0]").error, "nothing to save");
  // The missing dialog is reported before the missing session: with a dialog in place, the same
  // call on an idle desk gives "invalid live configuration".
  EXPECT_EQ(call(*desk, "Desk.LiveFleet").error, "no save dialog");
  EXPECT_EQ(call(*desk, "Desk.LiveCapture", "[0]").error, "invalid live configuration");
  EXPECT_EQ(call(*desk, "Desk.LiveMutualServer", R"(["127.0.0.1", 20000, ["CP1"], ["CN"]])").error,
            "invalid analysis data");
  EXPECT_EQ(call(*desk, "Desk.LiveServer", R"(["127.0.0.1", 80, ["CP1"], ["0123456789abcdef"]])").error,
            "invalid live configuration");
  // A port given as a string fails while the arguments are read. Only the presence of an error is
  // pinned, not its text.
  EXPECT_NE(call(*desk, "Desk.LiveServer", R"(["127.0.0.1", "9443", ["CP1"], ["0123456789abcdef"]])").error, "");
  EXPECT_EQ(call(*desk, "Desk.LiveClear").error, "");
  EXPECT_EQ(call(*desk, "Desk.LiveStop").error, "");
  EXPECT_EQ(call(*desk, "Desk.LiveStatus").result["doctor"], "Stopped");
}

TEST(LiveMethods, ExportsGoThroughTheirDialogs) {
  // Declared before the desk, so it outlives the dialogs that write into it by reference.
  std::map<std::string, std::string> saved;
  auto saver = [&saved](const char* kind) {
    return [&saved, kind](std::string_view bytes) {
      saved[kind] = std::string(bytes);
      return Saved(true);
    };
  };
  Dialogs dialogs;
  dialogs.pem = saver("pem");
  dialogs.raw = saver("raw");
  // Cancelling is not an error: the method then answers false.
  dialogs.summary = [](std::string_view) { return Saved(false); };  // the user cancels
  auto desk = newDesk(std::move(dialogs));
  EXPECT_EQ(call(*desk, "Desk.LiveFleet").error, "invalid live configuration");

  int port = ohmbrook::testing::startOnFreePort(desk->bench, {"CP1"}, {ohmbrook::testing::passwordA});
  Answer ca = call(*desk, "Desk.LiveExport", "[-1]");
  EXPECT_EQ(ca.result, true);
  EXPECT_EQ(saved["pem"], desk->bench.ca());

  auto station = ohmbrook::testing::connectStation(desk->bench, port, "CP1", ohmbrook::testing::passwordA);
  ASSERT_TRUE(station);
  // The call and its reply are the two messages that the wait below counts; without that wait the
  // capture and the export could differ by the reply.
  ohmbrook::testing::roundTrip(**station, R"([2,"1","Heartbeat",{}])");
  // The reply is recorded just after it is sent.
  ohmbrook::testing::waitForStatus(desk->bench, [](const live::Status& s) { return s.runs[0].count == 2; });
  Answer capture = call(*desk, "Desk.LiveCapture", "[0]");
  ASSERT_EQ(capture.error, "");
  EXPECT_EQ(call(*desk, "Desk.LiveExport", "[0]").result, true);
  EXPECT_EQ(saved["raw"], capture.result.get<std::string>());
  EXPECT_EQ(call(*desk, "Desk.LiveFleet").result, false);
  EXPECT_EQ(call(*desk, "Desk.LiveHealth").result["runs"][0]["health"]["secondsSinceHeartbeat"], 0);

  EXPECT_EQ(call(*desk, "Desk.LiveClear").error, "invalid live configuration") << "running";
  call(*desk, "Desk.LiveStop");
  // After the stop the CA can no longer be exported, but the run stays listed as "Stopped" until
  // LiveClear.
  EXPECT_EQ(call(*desk, "Desk.LiveExport", "[-1]").error, "nothing to save");
  EXPECT_EQ(call(*desk, "Desk.LiveStatus").result["runs"][0]["state"], "Stopped");
  EXPECT_EQ(call(*desk, "Desk.LiveClear").error, "");
  EXPECT_EQ(call(*desk, "Desk.LiveStatus").result["runs"].size(), 0u);
}

TEST(LiveMethods, MutualServerTrustsTheCAPickedUnderItsTitle) {
  // The process id keeps test processes that run at the same time out of each other's files.
  auto dir = std::filesystem::temp_directory_path() / ("ohmbrook-live-methods-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  auto root = ohmbrook::testing::makeTestCertificate({.commonName = "Client root", .isCA = true});
  auto leaf = ohmbrook::testing::makeTestCertificate({.commonName = "Station One", .clientUse = true}, &root);
  std::ofstream(dir / "root.pem") << root.pem();
  std::ofstream(dir / "leaf.pem") << leaf.pem();

  std::vector<std::string> titles;
  // Captured by reference, so the test can change the dialog's answer between calls on the same
  // desk.
  std::string next;
  Dialogs dialogs;
  dialogs.pick = [&](const std::string& title) {
    titles.push_back(title);
    return Chosen(next);
  };
  auto desk = newDesk(std::move(dialogs));
  // Port 1023 is refused, yet with the leaf certificate the CA error comes first. The picked file
  // is therefore checked before the port, and the dialog opens in both calls, which gives the two
  // titles.
  const char* start = R"(["127.0.0.1", 1023, ["CP1"], ["Station One"]])";
  next = (dir / "leaf.pem").string();
  EXPECT_EQ(call(*desk, "Desk.LiveMutualServer", start).error, "invalid analysis data") << "not a CA";
  next = (dir / "root.pem").string();
  EXPECT_EQ(call(*desk, "Desk.LiveMutualServer", start).error, "invalid live configuration") << "port 1023";
  EXPECT_EQ(titles, std::vector<std::string>(2, "Ohmbrook · CA · PEM"));

  bool started = false;
  // A port may be in use, so up to 50 are tried, from 20000 in steps of 613 up to 50037. Each
  // attempt goes through the pick dialog again, which still answers with the root.
  for (int attempt = 0; attempt < 50 && !started; ++attempt) {
    std::string args = "[\"127.0.0.1\", " + std::to_string(20000 + attempt * 613) + R"(, ["CP1"], ["Station One"]])";
    started = call(*desk, "Desk.LiveMutualServer", args.c_str()).error.empty();
  }
  ASSERT_TRUE(started);
  EXPECT_EQ(call(*desk, "Desk.LiveStatus").result["doctor"], "Listening");
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace ohmbrook::desktop
