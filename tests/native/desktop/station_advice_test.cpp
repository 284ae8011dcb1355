/*
 * Checks which lines of advice a catalogue record yields, and in what order, for an index, an
 * entered firmware and a set of event flags. The main table puts every record in a catalogue of
 * its own, so an expected list can only come from the record beside it; the pair variant then
 * shows what its own flags add behind a record's advice. Whole lists are compared, so an extra,
 * missing or swapped line fails like a wrong one. The other checks pin the accepted argument
 * ranges and the normalising of names into keys.
 */
#include "desktop/station_advice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ohmbrook::desktop {
namespace {

using Lines = std::vector<std::string>;

// The initialiser is positional: source, maker, model and spec go to columns 0, 1, 2 and 4,
// firmware to column 6. Reordering the columns of CatalogRow would still compile but put texts
// under the wrong rule.
CatalogRow row(std::string source, std::string maker, std::string model, std::string spec, std::string firmware = "") {
  return {source, maker, model, "EVSE", spec, "", firmware, "", "https://example.org/doc"};
}

const char* const kOca = "Compare the negotiated OCPP version and certificate scope.";
// Expected when the record matches no rule, so that the page still has one line to show.
const char* const kFallback = "Confirm OCPP support and the security profile with the operator.";
const char* const kVariant = "Check the exact hardware variant and firmware before relying on the listed capabilities.";
// Stands after the event lines and before the record's own lines, when a firmware was entered and
// its text is not exactly the record's.
const char* const kFirmwareDiffers = "Verify firmware applicability before using these observations.";
// Replaces the whole list: no event, firmware or pair line is expected beside it.
const char* const kStatus = "Verify certificate status before relying on this record.";
// Event bit 3, value 8.
const char* const kAuth = "Driver authorization was declined. Check token validity and permissions.";
// Event bit 4, value 16. A guide can also give this line as its own check, with no flag set.
const char* const kProfile = "Compare the rejected profile with the advertised units and stack levels.";

TEST(StationAdvice, EachSourceRuleWithARowThatTriggersIt) {
  struct Case {
    const char* why;
    CatalogRow record;
    std::string firmware;
    // Bits 0 to 4 stand for one event each, and their lines lead the list from the lowest bit up:
    // 7 is 1 + 2 + 4 and gives three lines, 24 is 8 + 16 and gives kAuth, then kProfile.
    std::int64_t flags;
    Lines want;
  };
  const Case cases[] = {
      {"certificate, nothing captured", row("OCA", "A-Pro", "EVD100K2C", "OCPP 1.6 · Subset"), "", 0, {kOca}},
      {"declined authorisation and rejected profile come first, in bit order",
       row("OCA", "A-Pro", "EVD100K2C", "OCPP 1.6 · Subset"), "", 24, {kAuth, kProfile, kOca}},
      {"every event bit in order",
       row("OCA", "A", "B", "x"), "", 7,
       {"Check the CA, hostname and certificate dates.", "Check ID and password", "Check station enrollment and approval.", kOca}},
      {"a source without rules", row("Monta", "Alpitronic", "HYC 400", "400 kW"), "", 0, {kFallback}},
      {"release note without entered firmware",
       row("Firmware", "Zaptec", "Go", "LTE · OCPP · Reconnect", "2.6.0.3"), "", 0,
       {"LTE · OCPP · Reconnect", "Check version", "Check transaction continuity after LTE reconnect."}},
      {"release note of the same firmware", row("Firmware", "Zaptec", "Go", "LTE", "2.6.0.3"), "2.6.0.3", 0,
       {"LTE", "Check transaction continuity after LTE reconnect."}},
      {"release note of another firmware", row("Firmware", "X", "Y", "TLS fix", "V1.11.6"), "V1.10", 0,
       {kFirmwareDiffers, "TLS fix", "Check the CA, hostname and certificate dates."}},
      {"release notes with their own checks", row("Firmware", "X", "Y", "n", "V1.16.6"), "V1.16.6", 0,
       {"n", "Compare start and stop timestamps after reboot."}},
      {"", row("Firmware", "X", "Y", "n", "7.5.6.0"), "7.5.6.0", 0,
       {"n", "Check hardware eligibility before comparing firmware."}},
      {"an unlisted release", row("Firmware", "X", "Y", "n", "9.9"), "9.9", 0, {"n", kVariant}},
      {"a trailing space is another version", row("OCA", "A", "B", "x", "1.0 "), "1.0", 0, {kFirmwareDiffers, kOca}},
      {"no firmware entered: no comparison", row("OCA", "A", "B", "x", "1.0"), "", 0, {kOca}},
      {"integration with offered power", row("Integration", "Easee", "OCPP", "2026-12-20 · evcc · Power.Offered"), "", 0,
       {"Integration history. Check the installed version.", "2026-12-20 · evcc · Power.Offered",
        "Compare offered limits with imported power."}},
      {"integration", row("Integration", "Easee", "OCPP", "2026-12-20 · evcc · MeterValues"), "", 0,
       {"Integration history. Check the installed version.", "2026-12-20 · evcc · MeterValues"}},
      {"manual", row("Manual", "go-e", "Gemini", "Installation · PDF"), "", 0, {kVariant}},
      {"guide without a keyed check", row("Guide", "Zaptec", "Go", "Check portal permissions."), "", 0,
       {"Check portal permissions."}},
      {"guide keyed by maker and model", row("Guide", "Huawei", "SCharger-22KT-S0", "x"), "", 0, {kProfile}},
      {"", row("Guide", "Ocular", "BSEV-22", "x"), "", 0,
       {"Inspect MeterValues after StopTransaction and verify token length locally."}},
      {"", row("Guide", "FoxESS", "A022KP1", "x"), "", 0,
       {"Compare the negotiated version and SetChargingProfile response."}},
      {"HA OCPP with a maker counts as a guide", row("HA OCPP", "ABB", "Terra AC", "x"), "", 0,
       {"Review existing MeterValues without active discovery."}},
      {"a listing whose note is only its source's name", row("HA OCPP", "Alfen", "Alfen - Eve Single Pro-line", "HA OCPP"), "",
       0, {kFallback}},
      {"HA OCPP without a maker has no rule", row("HA OCPP", "", "ABB Terra AC chargers", "HA OCPP"), "", 0, {kFallback}},
      {"evcc template", row("evcc", "ABB", "Terra AC (OCPP)", "evcc · stacklevelzero: true"), "", 0,
       {"Compare with the integration settings. Confirm support before changing anything.", "evcc · stacklevelzero: true"}},
      {"evcc without its prefix has no rule", row("evcc", "ABB", "Terra AC", "stacklevelzero"), "", 0, {kFallback}},
      {"maker specification naming RFID", row("OEM", "Autel", "MaxiCharger DC Fast", "60–240 kW · OCPP · RFID"), "", 0,
       {kVariant, "60–240 kW · OCPP · RFID",
        "Driver identification does not establish how the station authenticates to the server."}},
      {"maker specification", row("OEM", "Autel", "MaxiCharger", "22 kW"), "", 0, {kVariant, "22 kW"}},
      {"withdrawn certificate, whatever the flags", row("OCA Withdrawn", "Alon", "CSMS", "12 December 2025", "1"), "2", 31,
       {kStatus}},
      {"a recorded misuse", row("OCA", "A", "B", "⚠ misuse · OCPP 1.6"), "", 24, {kStatus}},
  };
  for (const auto& c : cases) {
    auto got = stationAdvice({c.record}, 0, c.firmware, c.flags);
    // A refused call has no value to compare, so the test stops here.
    ASSERT_TRUE(got.ok()) << c.why;
    // The source is printed too, because some cases have no reason text of their own.
    EXPECT_EQ(got.value(), c.want) << c.why << " / " << c.record[kSource];
  }
}

TEST(StationAdvice, RefusesIndexFirmwareAndFlagsOutsideTheirRange) {
  const std::vector<CatalogRow> rows = {row("OCA", "A", "B", "x"), row("Monta", "C", "D", "y")};
  struct Case {
    std::int64_t index;
    std::string firmware;
    std::int64_t flags;
  };
  // Each case leaves its range by one step and keeps the other arguments valid: two rows allow the
  // indexes 0 and 1, firmware ends at 256 bytes, and 32 is the first bit past the five events.
  const Case bad[] = {{-1, "", 0}, {2, "", 0}, {0, std::string(257, 'v'), 0}, {0, "", 32}, {0, "", -1}};
  for (const auto& c : bad) EXPECT_EQ(stationAdvice(rows, c.index, c.firmware, c.flags).error(), "invalid analysis data");
  // The upper ends together: last index, longest firmware and all five bits.
  EXPECT_TRUE(stationAdvice(rows, 1, std::string(256, 'v'), 31).ok());
  EXPECT_EQ(stationAdvice({}, 0, "", 0).error(), "invalid analysis data") << "an unreadable catalogue has no records";
}

TEST(StationPairAdvice, PairFlagsAfterTheRecordsAdvice) {
  const std::vector<CatalogRow> rows = {row("Monta", "C", "D", "y"), row("OCA Withdrawn", "A", "B", "x")};
  struct Case {
    std::int64_t index, flags;
    Lines want;
  };
  // Bit 0 hides bit 1 (3 gives only the power type line) and bit 1 hides bit 2 (6 gives the same
  // as 2). Without them, bits 2 to 5 add a line each in ascending order: 60 is 4 + 8 + 16 + 32 and
  // adds four, 40 is 8 + 32 and adds two. The withdrawn record in row 1 takes none of them.
  const Case cases[] = {
      {0, 0, {kFallback}},
      {0, 3, {kFallback, "Select a study with the same power type."}},
      {0, 2, {kFallback, "Check bidirectional support"}},
      {0, 6, {kFallback, "Check bidirectional support"}},
      {0, 60,
       {kFallback, "Check the outlet rating and shared power budget.", "Compare offered limits with imported power.",
        "Compare at similar SoC and battery temperature.", "No aggregate Power.Active.Import samples in W or kW."}},
      {0, 40, {kFallback, "Compare offered limits with imported power.", "No aggregate Power.Active.Import samples in W or kW."}},
      {1, 60, {kStatus}},
  };
  for (const auto& c : cases) {
    auto got = stationPairAdvice(rows, c.index, "", c.flags);
    ASSERT_TRUE(got.ok()) << c.flags;
    EXPECT_EQ(got.value(), c.want) << c.index << " " << c.flags;
  }
  // The pair call has six flag bits where the single one has five, so 64 is its first refused
  // value; index and firmware keep the same limits.
  EXPECT_EQ(stationPairAdvice(rows, 0, "", 64).error(), "invalid analysis data");
  EXPECT_EQ(stationPairAdvice(rows, 2, "", 0).error(), "invalid analysis data");
  EXPECT_EQ(stationPairAdvice(rows, 0, std::string(257, 'v'), 0).error(), "invalid analysis data");
}

TEST(StationKey, KeepsLettersAndDigitsLowerCased) {
  EXPECT_EQ(stationKey("ABB Terra AC"), "abbterraac");
  EXPECT_EQ(stationKey("SCharger-22KT-S0"), "scharger22kts0");
  // Letters beyond ASCII are kept and lower-cased as well, while the space, hyphen, dot and
  // warning sign drop out.
  EXPECT_EQ(stationKey("Ölflex Ü-2 · ⚠"), "ölflexü2");
  // The byte 0xff is never valid UTF-8 and is skipped without losing its neighbours. The literal
  // is split because the hex escape would otherwise take the b as another digit.
  EXPECT_EQ(stationKey(std::string("a\xff" "b")), "ab");
}

}  // namespace
}  // namespace ohmbrook::desktop
