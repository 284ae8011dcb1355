// The decoder on real traffic: every V2GTP message of the six recorded sessions, and the event
// logs whose station rows the logger corrupted.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <tuple>

#include "exi_support.h"
#include "pcap_builder.h"
#include "v2g/exi/decoder.h"
#include "v2g/wire.h"

namespace ohmbrook::v2g::exi {
namespace {

using testing::valueAt;

// The handshake and the session share one payload type; the document's first event code tells
// them apart (V2G_Message is code 77 of DIN's global elements, 76 of ISO-2's).
SchemaSet schemaOf(const Bytes& exi) {
  if (exi.size() > 1 && exi[1] == 0x9A) return SchemaSet::Din;
  if (exi.size() > 1 && exi[1] == 0x98) return SchemaSet::Iso2;
  return SchemaSet::AppProtocol;
}

// The message a document carries: the Body's child, or the root of the handshake.
std::string messageName(const Node& root) {
  const Node* body = root.find("Body");
  if (body == nullptr) return std::string(root.name);
  return body->children.empty() ? "" : std::string(body->children.front().name);
}

// The V2GTP messages of a session's capture in order, without TCP retransmissions.
std::vector<Bytes> capturedMessages(const std::string& session) {
  auto records = wire(v2g::testing::sessionCapture(session), kHeaderDinIso2);
  EXPECT_TRUE(records) << session;
  std::vector<Bytes> out;
  if (!records) return out;
  std::set<std::tuple<Endpoint, Endpoint, std::uint32_t>> seen;
  for (const Record& r : *records) {
    if (seen.insert({r.src, r.dst, r.seq}).second) out.push_back(r.payload);
  }
  return out;
}

// The hex column of every CAR and EVSE row, as EXI (the V2GTP header dropped where logged).
std::vector<Bytes> loggedMessages(const std::string& session) {
  Bytes html = v2g::testing::readFile(v2g::testing::fixture(session, "eventlog.html"));
  std::string_view text(reinterpret_cast<const char*>(html.data()), html.size());
  std::vector<Bytes> out;
  constexpr std::string_view kRow = "<tr class=\"", kCell = "<pre lang=\"xml\">";
  for (std::size_t row = text.find(kRow); row != std::string_view::npos;) {
    std::size_t next = text.find(kRow, row + 1);
    std::string_view cells = text.substr(row, next == std::string_view::npos ? std::string_view::npos : next - row);
    row = next;
    if (!cells.substr(kRow.size()).starts_with("CAR\"") && !cells.substr(kRow.size()).starts_with("EVSE\"")) continue;
    for (std::size_t at = cells.find(kCell); at != std::string_view::npos; at = cells.find(kCell, at + 1)) {
      std::string_view cell = cells.substr(at + kCell.size());
      cell = cell.substr(0, cell.find('<'));
      if (cell.empty() || cell.find_first_not_of("0123456789abcdef") != std::string_view::npos) continue;
      Bytes bytes = testing::hexBytes(cell);
      if (bytes.size() >= 8 && bytes[0] == 0x01 && bytes[1] == 0xFE) bytes.erase(bytes.begin(), bytes.begin() + 8);
      out.push_back(std::move(bytes));
      break;
    }
  }
  return out;
}

TEST(ExiSessions, EveryCapturedMessageDecodesAndIsConsumedExactly) {
  std::size_t total = 0;
  std::map<std::string, std::size_t> messages;
  for (const char* session : v2g::testing::kSessions) {
    for (const Bytes& exi : capturedMessages(session)) {
      ++total;
      Usage usage;
      auto root = decode(exi, schemaOf(exi), {}, &usage);
      ASSERT_TRUE(root) << session << " message " << total << ": " << root.error();
      EXPECT_EQ((usage.bitsUsed + 7) / 8, exi.size()) << session << " message " << total;
      ++messages[messageName(*root)];
    }
  }
  EXPECT_EQ(total, 986u);
  // One negotiation per session, and every demand request answered.
  EXPECT_EQ(messages["supportedAppProtocolReq"], 6u);
  EXPECT_EQ(messages["supportedAppProtocolRes"], 6u);
  EXPECT_EQ(messages["CurrentDemandReq"], messages["CurrentDemandRes"]);
  EXPECT_EQ(messages.count(""), 0u) << "no empty Body";
}

// Where the note on these sessions puts each message's end, and values it read bit by bit.
TEST(ExiSessions, EndBitsAndValuesOfWorkedMessages) {
  struct Case {
    const char* session;
    const char* message;  // first of its name in the capture
    const char* hex;      // or exactly this one
    std::size_t endBit;
    std::vector<std::pair<const char*, const char*>> values;  // path below the message
  };
  const Case cases[] = {
      {"bmw-ix-din", "SessionSetupReq", nullptr, 106, {{"EVCCID", "EC65CCCB4CA0"}}},
      {"bmw-ix-din", "SessionSetupRes", nullptr, 243, {{"ResponseCode", "OK_NewSessionEstablished"}, {"EVSEID", "44452A504E582A4531323334352A31"}}},
      {"bmw-ix-din", "CableCheckRes", nullptr, 146, {{"EVSEProcessing", "Ongoing"}}},
      {"bmw-ix-din", "CurrentDemandReq",
       "809a0200f37ffd9f7677acd0d100000ac04060e2010284b0f804061104e04070a8c3010400c08201680604100b4040a16a3c00", 404,
       {{"DC_EVStatus/EVRESSSOC", "86"}, {"EVTargetCurrent/Value", "113"}, {"EVTargetCurrent/Multiplier", "-1"},
        {"EVTargetCurrent/Unit", "A"}, {"EVMaximumVoltageLimit/Value", "3990"}, {"EVMaximumPowerLimit/Value", "25000"},
        {"EVMaximumPowerLimit/Multiplier", "1"}, {"EVTargetVoltage/Value", "3893"}}},
      {"bmw-ix-din", "CurrentDemandRes", nullptr, 330, {}},
      {"citroen-ec4-din", "CurrentDemandRes", nullptr, 330, {}},
      {"byd-atto3-iso2-dc", "CurrentDemandRes", nullptr, 605, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.session) + " " + c.message);
    bool found = false;
    for (const Bytes& exi : capturedMessages(c.session)) {
      Usage usage;
      auto root = decode(exi, schemaOf(exi), {}, &usage);
      ASSERT_TRUE(root) << root.error();
      if (messageName(*root) != c.message) continue;
      if (c.hex != nullptr && exi != testing::hexBytes(c.hex)) continue;
      found = true;
      EXPECT_EQ(usage.bitsUsed, c.endBit);
      const Node& message = root->find("Body")->children.front();
      for (const auto& [path, expected] : c.values) EXPECT_EQ(valueAt(message, path), expected) << path;
      break;
    }
    EXPECT_TRUE(found);
  }
}

// The logger wrote each station response over the buffer of the request before it and dumped it
// with the request's length: rows that differ from the capture are cut short or carry the
// request's tail. Decoded alone, every such row is refused; the others decode.
TEST(ExiSessions, CorruptedEventLogRowsAreRefused) {
  std::size_t identical = 0, shorter = 0, longer = 0;
  for (const char* session : v2g::testing::kSessions) {
    std::vector<Bytes> wire = capturedMessages(session);
    std::vector<Bytes> logged = loggedMessages(session);
    ASSERT_EQ(logged.size(), wire.size()) << session;
    for (std::size_t i = 0; i < logged.size(); ++i) {
      SCOPED_TRACE(std::string(session) + " row " + std::to_string(i));
      auto root = decode(logged[i], schemaOf(logged[i]));
      if (logged[i] == wire[i]) {
        ++identical;
        EXPECT_TRUE(root) << root.error();
        continue;
      }
      ASSERT_FALSE(root);
      if (logged[i].size() < wire[i].size()) {
        ++shorter;
        EXPECT_NE(root.error().find("document ends inside"), std::string::npos) << root.error();
      } else {
        ++longer;
        EXPECT_NE(root.error().find("bytes left over"), std::string::npos) << root.error();
      }
    }
  }
  EXPECT_EQ(identical, 493u + 19u);
  EXPECT_EQ(shorter, 358u);
  EXPECT_EQ(longer, 116u);
}

// Where the cut rows run out, as the note on these sessions found them.
TEST(ExiSessions, CutShortRowsNameTheElementTheyEndIn) {
  struct Case {
    const char* session;
    const char* message;  // first cut-short row of the message of that name
    const char* element;
  };
  const Case cases[] = {
      {"bmw-ix-din", "SessionSetupRes", "in EVSEID"},
      {"bmw-ix-din", "CableCheckRes", "in EVSENotification"},
      {"citroen-ec4-din", "CurrentDemandRes", "in Value"},
      {"byd-atto3-iso2-dc", "CurrentDemandRes", "in EVSEID"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.session) + " " + c.message);
    std::vector<Bytes> wire = capturedMessages(c.session);
    std::vector<Bytes> logged = loggedMessages(c.session);
    ASSERT_EQ(logged.size(), wire.size());
    bool found = false;
    for (std::size_t i = 0; i < wire.size() && !found; ++i) {
      auto original = decode(wire[i], schemaOf(wire[i]));
      ASSERT_TRUE(original);
      if (messageName(*original) != c.message || logged[i].size() >= wire[i].size()) continue;
      found = true;
      auto root = decode(logged[i], schemaOf(logged[i]));
      ASSERT_FALSE(root);
      EXPECT_NE(root.error().find(c.element), std::string::npos) << root.error();
    }
    EXPECT_TRUE(found);
  }
}

}  // namespace
}  // namespace ohmbrook::v2g::exi
