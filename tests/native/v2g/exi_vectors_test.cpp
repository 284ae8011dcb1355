// ISO 15118-20 and handshake messages with the values their source's own tests state.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "exi_support.h"
#include "v2g/exi/decoder.h"
#include "v2g/exi/grammar.h"

namespace ohmbrook::v2g::exi {
namespace {

using testing::valueAt;

// One expected decoding, paired by position with an entry of the JSON file; a vector added there
// needs its row at the same index here.
struct Vector {
  // Has to reach past the message name where two vectors share it: "(Scheduled" and "(Dynamic"
  // tell the charge loop entries apart.
  const char* message;  // start of the vector's "msg"
  // Given by hand, since decode is told which schema set to use.
  SchemaSet set;
  // An expected "" means that the element is there but has no value, as with
  // Scheduled_DC_CLResControlMode; an absent element would give "<missing>" and fail.
  std::vector<std::pair<const char*, const char*>> values;  // path below the root
};

// The vectors' "decoded" column, spelled as paths into the tree (rational numbers as Value and
// Exponent), in the file's order.
const Vector kVectors[] = {
    {"DC_ChargeLoopReq (Scheduled", SchemaSet::Iso20Dc,
     {{"Header/SessionID", "3D4CBF93374ED89B"}, {"Header/TimeStamp", "1725456333"}, {"MeterInfoRequested", "false"},
      {"EVPresentVoltage/Value", "400"}, {"EVPresentVoltage/Exponent", "0"},
      {"Scheduled_DC_CLReqControlMode/EVTargetCurrent/Value", "20"},
      {"Scheduled_DC_CLReqControlMode/EVTargetCurrent/Exponent", "0"},
      {"Scheduled_DC_CLReqControlMode/EVTargetVoltage/Value", "400"},
      {"Scheduled_DC_CLReqControlMode/EVTargetVoltage/Exponent", "0"}}},
    {"DC_ChargeLoopReq (Dynamic", SchemaSet::Iso20Dc,
     {{"Header/SessionID", "64EAED3D8E20C959"}, {"Header/TimeStamp", "1727440880"}, {"MeterInfoRequested", "false"},
      {"EVPresentVoltage/Value", "400"}, {"DisplayParameters/PresentSOC", "10"},
      {"DisplayParameters/ChargingComplete", "false"},
      {"Dynamic_DC_CLReqControlMode/EVTargetEnergyRequest/Value", "6000"},
      {"Dynamic_DC_CLReqControlMode/EVTargetEnergyRequest/Exponent", "1"},
      {"Dynamic_DC_CLReqControlMode/EVMaximumEnergyRequest/Value", "60"},
      {"Dynamic_DC_CLReqControlMode/EVMaximumEnergyRequest/Exponent", "3"},
      {"Dynamic_DC_CLReqControlMode/EVMinimumEnergyRequest/Value", "1"},
      {"Dynamic_DC_CLReqControlMode/EVMaximumChargePower/Value", "15000"},
      {"Dynamic_DC_CLReqControlMode/EVMaximumChargePower/Exponent", "1"},
      {"Dynamic_DC_CLReqControlMode/EVMinimumChargePower/Value", "0"},
      {"Dynamic_DC_CLReqControlMode/EVMaximumChargeCurrent/Value", "300"},
      {"Dynamic_DC_CLReqControlMode/EVMaximumVoltage/Value", "900"},
      {"Dynamic_DC_CLReqControlMode/EVMinimumVoltage/Value", "150"}}},
    {"DC_ChargeLoopRes (Scheduled", SchemaSet::Iso20Dc,
     {{"Header/SessionID", "3D4CBF93374ED89B"}, {"Header/TimeStamp", "1725456334"}, {"ResponseCode", "OK"},
      {"EVSEPresentCurrent/Value", "1000"}, {"EVSEPresentCurrent/Exponent", "-3"}, {"EVSEPresentVoltage/Value", "4000"},
      {"EVSEPresentVoltage/Exponent", "-1"}, {"EVSEPowerLimitAchieved", "true"}, {"EVSECurrentLimitAchieved", "true"},
      {"EVSEVoltageLimitAchieved", "true"}, {"Scheduled_DC_CLResControlMode", ""}}},
    {"DC_ChargeLoopRes (Dynamic", SchemaSet::Iso20Dc,
     {{"Header/SessionID", "3D4CBF93374ED89B"}, {"ResponseCode", "OK"}, {"EVSEPresentCurrent/Value", "1000"},
      {"EVSEPresentCurrent/Exponent", "-3"}, {"EVSEPresentVoltage/Value", "4000"}, {"EVSEPresentVoltage/Exponent", "-1"},
      {"EVSEPowerLimitAchieved", "true"}, {"EVSECurrentLimitAchieved", "true"}, {"EVSEVoltageLimitAchieved", "true"},
      {"Dynamic_DC_CLResControlMode/EVSEMaximumChargePower/Value", "150"},
      {"Dynamic_DC_CLResControlMode/EVSEMaximumChargePower/Exponent", "3"},
      {"Dynamic_DC_CLResControlMode/EVSEMinimumChargePower/Value", "100"},
      {"Dynamic_DC_CLResControlMode/EVSEMinimumChargePower/Exponent", "0"},
      {"Dynamic_DC_CLResControlMode/EVSEMaximumChargeCurrent/Value", "60"},
      {"Dynamic_DC_CLResControlMode/EVSEMaximumChargeCurrent/Exponent", "1"},
      {"Dynamic_DC_CLResControlMode/EVSEMaximumVoltage/Value", "9"},
      {"Dynamic_DC_CLResControlMode/EVSEMaximumVoltage/Exponent", "2"}}},
    {"supportedAppProtocolReq", SchemaSet::AppProtocol,
     {{"AppProtocol/ProtocolNamespace", "urn:iso:std:iso:15118:-20:AC"}, {"AppProtocol/VersionNumberMajor", "1"},
      {"AppProtocol/VersionNumberMinor", "0"}, {"AppProtocol/SchemaID", "1"}, {"AppProtocol/Priority", "1"}}},
    {"supportedAppProtocolRes", SchemaSet::AppProtocol,
     {{"ResponseCode", "OK_SuccessfulNegotiation"}, {"SchemaID", "1"}}},
};

// Pairs file and table by index, then checks for each vector the bytes consumed, the root's name
// and the listed values. Elements that a row does not list go unchecked.
TEST(ExiVectors, EveryVectorDecodesToItsStatedValues) {
  std::ifstream file(std::string(OHMBROOK_SOURCE_DIR) + "/tests/fixtures/v2g/vectors/iso20-and-apphand.json");
  // A file that cannot be opened reads as empty input, on which parse throws, so the test fails
  // instead of passing with no vectors.
  nlohmann::json vectors = nlohmann::json::parse(file);
  // Stops here on a mismatch, because the loop indexes kVectors by the file's count.
  ASSERT_EQ(vectors.size(), std::size(kVectors));
  for (std::size_t i = 0; i < vectors.size(); ++i) {
    const Vector& v = kVectors[i];
    std::string message = vectors[i]["msg"];
    // Catches a reordered file before its values are compared with the wrong row.
    ASSERT_TRUE(message.starts_with(v.message)) << message;
    SCOPED_TRACE(message);
    std::vector<std::uint8_t> exi = testing::hexBytes(vectors[i]["hex"].get<std::string>());
    Usage usage;
    auto root = decode(exi, v.set, {}, &usage);
    ASSERT_TRUE(root) << root.error();
    // Rounds up to whole bytes: 233 to 240 bits all count as 30 bytes, so up to 7 bits of padding
    // are accepted.
    EXPECT_EQ((usage.bitsUsed + 7) / 8, exi.size());
    // The text begins with the root's local name, so its first characters, 16 for
    // DC_ChargeLoopReq, must equal the decoded name.
    EXPECT_EQ(std::string(message.substr(0, root->name.size())), root->name);
    for (const auto& [path, expected] : v.values) EXPECT_EQ(valueAt(*root, path), expected) << path;
  }
}

// The ISO-20 check of the note: the first vector ends exactly at its last bit.
TEST(ExiVectors, ScheduledChargeLoopRequestEndsAtItsLastBit) {
  // 30 bytes, or 240 bits, with no padding; the byte count in the test above could not tell 239
  // from 240. After the header byte 80, the top 6 bits of 34 are 001101, document code 13, just
  // before the 14 expected below for DC_ChargeLoopRes.
  auto exi = testing::hexBytes("8034041ea65fc99ba76c4d8cdbfe1b6062810012006464000a02002400ca");
  Usage usage;
  ASSERT_TRUE(decode(exi, SchemaSet::Iso20Dc, {}, &usage));
  EXPECT_EQ(usage.bitsUsed, 240u);
}

// The document grammar of each set: all global elements of the root schema and its imports,
// sorted by local name then namespace, and one more code for SE(*).
TEST(ExiVectors, DocumentGrammarsListEveryGlobalElement) {
  // The width must hold one code more than there are globals: 81 elements need 82 codes, hence 7
  // bits. Only the AppProtocol row shows that SE(*) is counted, as 2 codes would fit in 1 bit but
  // 3 need 2.
  struct Case {
    SchemaSet set;
    std::size_t globals;
    unsigned width;
    std::size_t code;
    const char* element;
  };
  // Codes follow the sort order, so a global element added to or missing from a set shifts the
  // codes of those sorted after it: V2G_Message is 77 in one set and 76 in another.
  const Case cases[] = {
      {SchemaSet::AppProtocol, 2, 2, 1, "supportedAppProtocolRes"},
      {SchemaSet::Din, 81, 7, 77, "V2G_Message"},
      {SchemaSet::Iso2, 80, 7, 76, "V2G_Message"},
      {SchemaSet::Iso20Common, 54, 6, 35, "SessionSetupReq"},
      {SchemaSet::Iso20Common, 54, 6, 21, "PowerDeliveryReq"},
      {SchemaSet::Iso20Ac, 42, 6, 2, "AC_ChargeLoopReq"},
      {SchemaSet::Iso20Dc, 48, 6, 14, "DC_ChargeLoopRes"},
      {SchemaSet::Iso20Acdp, 34, 6, 0, ""},
      {SchemaSet::Iso20Wpt, 38, 6, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(schemaSetName(c.set)));
    const grammar::Tables& t = grammar::tables(c.set);
    EXPECT_EQ(t.roots.size(), c.globals);
    EXPECT_EQ(t.documentWidth, c.width);
    // Rows with an empty name check count and width only; their code 0 is not used.
    if (*c.element != '\0') {
      // Two steps: the event code picks a position in roots, and the entry there is an index into
      // elements.
      EXPECT_EQ(t.elements[t.roots[c.code]].name, c.element);
    }
  }
}

}  // namespace
}  // namespace ohmbrook::v2g::exi
