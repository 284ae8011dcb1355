/*
 * Checks what a Hub reports about its runs, first stopped and empty, then with two stations and
 * three connections. The second test lets CP1 report and drop, connects CP2 and then CP1 again,
 * and reads the result as a Status, as JSON and as the fleet report. Waiting for each state in
 * turn fixes the run order that the indexes below rely on.
 */
#include <gtest/gtest.h>

#include "live/hub.h"
#include "live/live_station.h"

namespace ohmbrook::live {
namespace {

using testing::connectStation;
using testing::passwordA;
using testing::passwordB;
using testing::roundTrip;
using testing::waitForStatus;

TEST(Status, StoppedHubWithoutRuns) {
  Hub hub;
  EXPECT_EQ(base::writeJson(encodeValue(hub.snapshot())), R"({"remaining":0,"address":"","doctor":"","runs":[]})");
  EXPECT_FALSE(hub.fleetJSON());
  // With no runs, index 0 is already past the end; it and a negative index both yield no
  // recording.
  EXPECT_FALSE(hub.recording(0));
  EXPECT_FALSE(hub.recording(-1));
}

TEST(Status, HealthPortsReconnectsAndFleet) {
  Hub hub;
  int port = testing::startOnFreePort(hub, {"CP1", "CP2"}, {passwordA, passwordB});
  auto first = connectStation(hub, port, "CP1", passwordA, {.protocols = "ocpp2.0.1"});
  ASSERT_TRUE(first);
  // Sent as 2/1, 1/2, 1/1, out of order on purpose: the checks below expect the ports sorted by
  // EVSE and then connector.
  for (const char* evseConnector : {R"("evseId":2,"connectorId":1)", R"("evseId":1,"connectorId":2)",
                                    R"("evseId":1,"connectorId":1)"})
    roundTrip(**first,
              std::string(R"([2,"s","StatusNotification",{"connectorStatus":"Faulted",)") + evseConnector + "}]");
  roundTrip(**first, R"([2,"h","Heartbeat",{}])");
  (*first)->closeNow();
  // CP1's first run has to end before the others start, so that it is runs[0] and its next
  // connection counts as a reconnect.
  waitForStatus(hub, [](const Status& s) { return testing::lastRunIs(s, "Disconnected"); });

  auto other = connectStation(hub, port, "CP2", passwordB);
  ASSERT_TRUE(other);
  auto again = connectStation(hub, port, "CP1", passwordA);
  ASSERT_TRUE(again);
  // Run 0 is CP1's first connection, run 1 is CP2 and run 2 is CP1 again.
  Status status = waitForStatus(hub, [](const Status& s) { return s.runs.size() == 3 && testing::lastRunIs(s, "Connected"); });
  ASSERT_EQ(status.runs.size(), 3u);

  const Health& health = *status.runs[0].health;
  ASSERT_EQ(health.ports.size(), 3u);
  // Folds a port into one number for comparison: EVSE 2, connector 1 gives 21.
  EXPECT_EQ(health.ports[0].evse * 10 + health.ports[0].connector, 11);
  EXPECT_EQ(health.ports[1].evse * 10 + health.ports[1].connector, 12);
  EXPECT_EQ(health.ports[2].evse * 10 + health.ports[2].connector, 21);
  EXPECT_EQ(health.faults, 3);
  EXPECT_GE(health.secondsSinceHeartbeat, 0);
  EXPECT_EQ(status.runs[2].health->reconnects, 1);
  EXPECT_EQ(status.runs[1].health->reconnects, 0);
  // CP2 has sent nothing, so its seconds since a heartbeat are -1 and not 0, which would mean one
  // just came.
  EXPECT_EQ(base::writeJson(encodeValue(*status.runs[1].health)),
            R"({"reconnects":0,"ports":[],"faults":0,"secondsSinceHeartbeat":-1})");
  // A plain snapshot carries no health, unlike the status that waitForStatus handed out above.
  EXPECT_FALSE(hub.snapshot().runs[0].health);
  std::string runJson = base::writeJson(encodeValue(hub.snapshot().runs[1]));
  // rfind from position 0 is a prefix test.
  EXPECT_EQ(runJson.rfind(R"({"id":"CP2","protocol":"ocpp1.6","state":"Connected","last":"","count":0,"client":false,"recent":[]})", 0), 0u) << runJson;
  EXPECT_FALSE(hub.recording(1)) << "a run without frames has no recording";

  auto fleet = hub.fleetJSON();
  ASSERT_TRUE(fleet);
  base::Json document = base::parseJson(*fleet);
  EXPECT_EQ(document["format"], "Ohmbrook-Fleet/1");
  EXPECT_EQ(document["stations"], 2);
  ASSERT_EQ(document["runs"].size(), 3u);
  // Aliases follow the station and not the run: both CP1 runs are S01, hence two stations for
  // three runs.
  EXPECT_EQ(document["runs"][0]["station"], "S01");
  EXPECT_EQ(document["runs"][1]["station"], "S02");
  EXPECT_EQ(document["runs"][2]["station"], "S01");
  EXPECT_EQ(fleet->find("CP1"), std::string::npos) << "station IDs never leave in the report";
  EXPECT_EQ(fleet->rfind("{\n  \"format\": \"Ohmbrook-Fleet/1\",\n  \"runs\": [\n    {\n      \"station\": \"S01\",", 0), 0u)
      << *fleet;
  // Four round trips, three status notifications and one heartbeat, make 8 frames: each call and
  // its reply count.
  EXPECT_NE(fleet->find(R"("frames": 8,
      "reconnects": 0,
      "lastReportedFaults": 3,
      "ports": [)"),
            std::string::npos)
      << *fleet;
}

}  // namespace
}  // namespace ohmbrook::live
