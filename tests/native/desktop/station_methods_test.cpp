/*
 * Calls the station methods through a method table with JSON arguments, as the page would, and
 * compares the answers with the published data files and with known advice. The page refers to a
 * record only by its index, so the served rows, the built-in rows and the files have to agree in
 * order and number. Further tests cover the refusals for bad arguments and the shape a catalogue
 * text must have.
 */
#include "desktop/station_methods.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

#include "desktop/answer.h"
#include "desktop/station_catalog.h"

namespace ohmbrook::desktop {
namespace {

using base::parseJson;

// Reads from the source tree, so the tests need it at the path compiled in. A file that can't be
// opened leaves the text empty, and parse then throws and fails the test.
nlohmann::json publishedFile(const char* name) {
  std::ifstream in(std::string(OHMBROOK_SOURCE_DIR) + "/third_party/reference-data/" + name);
  std::stringstream text;
  text << in.rdbuf();
  return nlohmann::json::parse(text.str());
}

class StationMethods : public ::testing::Test {
 protected:
  StationMethods() { registerStationMethods(table); }
  // The arguments are written as JSON text, so a test can pass a wrong type or count that typed
  // parameters would not allow.
  Answer call(const char* method, const char* args) { return seen(table.call(ctx, method, parseJson(args))); }
  MethodTable table;
  base::Context ctx;
};

// The page gets the published rows in their order: the index it sends back names the same record.
TEST_F(StationMethods, ServeThePublishedRowsAsBuiltIn) {
  Answer catalog = call("Desk.StationCatalog", "[]");
  // The result is one string holding JSON, not an array, and is parsed once more before the
  // comparison.
  ASSERT_TRUE(catalog.result.is_string()) << catalog.error;
  EXPECT_EQ(nlohmann::json::parse(catalog.result.get<std::string>()), publishedFile("catalog.json"));
  Answer studies = call("Desk.VehicleStudies", "[]");
  ASSERT_TRUE(studies.result.is_string()) << studies.error;
  EXPECT_EQ(nlohmann::json::parse(studies.result.get<std::string>()), publishedFile("studies.json"));
  // Advice looks its index up in the built-in rows, so these must be as many as the rows served.
  ASSERT_EQ(builtInCatalog().size(), publishedFile("catalog.json").size());
  for (const CatalogRow& row : builtInCatalog()) EXPECT_TRUE(row[kAddress].starts_with("https://")) << row[kModel];
}

// Advice on rows we ship, found by what they are rather than by position.
TEST_F(StationMethods, AdviceOnShippedRowsFitsTheirSource) {
  const auto& rows = builtInCatalog();
  // Gives the first match as text, ready to be pasted into the argument list.
  auto indexOf = [&](const std::string& source, const std::string& model) {
    for (std::size_t i = 0; i < rows.size(); ++i)
      if (rows[i][kSource] == source && rows[i][kModel] == model) return std::to_string(i);
    // This marks the test as failed without leaving the lambda, which has to return a value; index
    // 0 then keeps the later calls well formed.
    ADD_FAILURE() << source << " " << model << " not shipped";
    return std::string("0");
  };
  const std::string abb = indexOf("evcc", "Terra AC (OCPP)");
  // FW1.6.6 raises no firmware line for this record, so two lines are left: the integration advice
  // and the record's own text.
  Answer same = call("Desk.StationAdvice", ("[" + abb + ", \"FW1.6.6\", 0]").c_str());
  ASSERT_EQ(same.error, "");
  ASSERT_EQ(same.result.size(), 2u);
  EXPECT_EQ(same.result[0], "Compare with the integration settings. Confirm support before changing anything.");
  EXPECT_TRUE(same.result[1].get<std::string>().starts_with("evcc · stacklevelzero: true"));
  // Flag 8 is the declined authorisation. Its line comes first, then the one for a firmware that
  // differs from the record's.
  Answer other = call("Desk.StationAdvice", ("[" + abb + ", \"1.8.0\", 8]").c_str());
  EXPECT_EQ(other.result[0], "Driver authorization was declined. Check token validity and permissions.");
  EXPECT_EQ(other.result[1], "Verify firmware applicability before using these observations.");

  Answer list = call("Desk.StationAdvice", ("[" + indexOf("charger-ocpp-support", "Zaptec Go") + ", \"\", 0]").c_str());
  EXPECT_EQ(list.result, nlohmann::json::array({"Confirm OCPP support and the security profile with the operator."}));

  // 40 is 8 + 32, two pair flags, whose lines follow the same fallback as above.
  Answer pair = call("Desk.StationPairAdvice", ("[" + indexOf("charger-ocpp-support", "Zaptec Go") + ", \"\", 40]").c_str());
  EXPECT_EQ(pair.result, nlohmann::json::array({"Confirm OCPP support and the security profile with the operator.",
                                                 "Compare offered limits with imported power.",
                                                 "No aggregate Power.Active.Import samples in W or kW."}));
}

TEST_F(StationMethods, RefuseBadArguments) {
  // The number of rows is the first index past the last record.
  const std::string past = std::to_string(builtInCatalog().size());
  struct Case {
    std::string method, args, error;
  };
  // Two layers refuse: wrong counts and types are reported with the method's name and the
  // argument's position from 1, while values of the right type but out of range get the general
  // message.
  const Case cases[] = {
      {"Desk.StationAdvice", "[" + past + ", \"\", 0]", "invalid analysis data"},
      {"Desk.StationAdvice", "[0, \"\", 32]", "invalid analysis data"},
      {"Desk.StationPairAdvice", "[0, \"\", 64]", "invalid analysis data"},
      {"Desk.StationPairAdvice", "[-1, \"\", 0]", "invalid analysis data"},
      {"Desk.StationAdvice", "[\"0\", \"\", 0]", "Desk.StationAdvice: argument 1: expected an integer"},
      {"Desk.StationAdvice", "[0, 1, 0]", "Desk.StationAdvice: argument 2: expected a string"},
      {"Desk.StationPairAdvice", "[0, \"\"]", "Desk.StationPairAdvice: expected 3 arguments, got 2"},
      {"Desk.StationCatalog", "[1]", "Desk.StationCatalog: expected 0 arguments, got 1"},
  };
  for (const auto& c : cases) EXPECT_EQ(call(c.method.c_str(), c.args.c_str()).error, c.error) << c.args;
}

TEST(StationCatalog, RefusesAnythingButRowsOfNineTexts) {
  EXPECT_TRUE(parseCatalog(R"([["a","b","c","d","e","f","g","h","https://x.org/"]])").ok());
  // In turn: no outer array, a row too short, a number as ninth text, JSON cut off, and a row that
  // is no array.
  for (const char* bad : {"{}", "[[\"a\"]]", R"([["a","b","c","d","e","f","g","h",1]])", "[", "[1]"})
    EXPECT_FALSE(parseCatalog(bad).ok()) << bad;
}

}  // namespace
}  // namespace ohmbrook::desktop
