/*
 * Builds the list of advice sentences for one catalogue row. A row that `riskyRecord` picks out
 * gets a single sentence and nothing else. For other rows the list grows in a fixed order: capture
 * event bits, a firmware mismatch, then what the row's source calls for, with a fallback when
 * these give nothing. The pair variant starts from the same list without event bits and appends
 * the checks for its own bits. Bits index the check tables directly, so reordering a table changes
 * what the flags mean.
 */
#include "desktop/station_advice.h"

#include <array>
#include <string_view>
#include <utility>

namespace ohmbrook::desktop {

namespace {

constexpr const char* kInvalid = "invalid analysis data";
constexpr std::size_t kMaxFirmwareBytes = 256;
// 31 is 11111 in binary, one bit for each of the five entries of `kEventChecks`, so the limit has
// to change with the table.
constexpr std::int64_t kAdviceFlagsAbove = 31;
// The first value refused: 64 is 1 << 6, so bits 0 to 5 match the six entries of `kPairChecks`.
constexpr std::int64_t kPairFlagsFrom = 64;

constexpr const char* kVerifyStatus = "Verify certificate status before relying on this record.";
constexpr const char* kVerifyFirmware = "Verify firmware applicability before using these observations.";
constexpr const char* kCheckVariant = "Check the exact hardware variant and firmware before relying on the listed capabilities.";
constexpr const char* kCompareOffered = "Compare offered limits with imported power.";
constexpr const char* kRejectedProfile = "Compare the rejected profile with the advertised units and stack levels.";
constexpr const char* kFallback = "Confirm OCPP support and the security profile with the operator.";

// Capture event bits, in bit order.
constexpr std::array kEventChecks = {
    "Check the CA, hostname and certificate dates.",
    "Check ID and password",
    "Check station enrollment and approval.",
    "Driver authorization was declined. Check token validity and permissions.",
    kRejectedProfile,
};

// Pair bits, in bit order; the first two end the list when set.
struct PairCheck {
  const char* text;
  // When true, the entry's own text is still added but higher bits are ignored.
  bool last;
};
constexpr std::array kPairChecks = {
    PairCheck{"Select a study with the same power type.", true},
    PairCheck{"Check bidirectional support", true},
    PairCheck{"Check the outlet rating and shared power budget.", false},
    PairCheck{kCompareOffered, false},
    PairCheck{"Compare at similar SoC and battery temperature.", false},
    PairCheck{"No aggregate Power.Active.Import samples in W or kW.", false},
};

// Release notes whose versions carry a known follow-up check.
constexpr std::array<std::pair<std::string_view, const char*>, 4> kReleaseChecks = {{
    {"V1.11.6", "Check the CA, hostname and certificate dates."},
    {"V1.16.6", "Compare start and stop timestamps after reboot."},
    {"2.6.0.3", "Check transaction continuity after LTE reconnect."},
    {"7.5.6.0", "Check hardware eligibility before comparing firmware."},
}};

// Setup guides and integration notes by the station key of manufacturer and model.
constexpr std::array<std::pair<std::string_view, const char*>, 6> kGuideChecks = {{
    {"abbterraac", "Review existing MeterValues without active discovery."},
    {"morekmev11", kRejectedProfile},
    {"huaweischarger22kts0", kRejectedProfile},
    {"ocularbsev22", "Inspect MeterValues after StopTransaction and verify token length locally."},
    {"foxessa022kp1", "Compare the negotiated version and SetChargingProfile response."},
    {"autelmaxichargerac", "Compare the negotiated version and SetChargingProfile response."},
}};

bool contains(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

// Linear search for an exact key; null when there is none, and the caller chooses what to say
// instead.
template <std::size_t N>
const char* lookUp(const std::array<std::pair<std::string_view, const char*>, N>& table, std::string_view key) {
  for (const auto& [each, text] : table)
    if (each == key) return text;
  return nullptr;
}

// At most one branch runs. A source that matches none adds nothing, which can leave the list to
// the caller's fallback.
void bySource(const CatalogRow& row, const std::string& firmware, std::vector<std::string>& out) {
  const std::string& source = row[kSource];
  const std::string& spec = row[kSpecification];
  if (source == "Integration") {
    out.emplace_back("Integration history. Check the installed version.");
    out.push_back(spec);
    if (contains(spec, "Offered")) out.emplace_back(kCompareOffered);
  } else if (source == "Firmware") {
    out.push_back(spec);
    if (firmware.empty()) out.emplace_back("Check version");
    // Looks up the version in the row, not the caller's `firmware`: a row for V1.16.6 gives the
    // timestamp check whatever version was passed in.
    const char* check = lookUp(kReleaseChecks, row[kFirmware]);
    out.emplace_back(check ? check : kCheckVariant);
  } else if (source == "Manual") {
    out.emplace_back(kCheckVariant);
  } else if (source == "Guide" || (source == "HA OCPP" && !row[kManufacturer].empty())) {
    // A note is found only when `stationKey` yields the exact spelling used in the table, such as
    // morekmev11.
    const char* check = lookUp(kGuideChecks, stationKey(row[kManufacturer] + " " + row[kModel]));
    // A listing without a note carries only its source's name, which is no advice.
    if (check)
      out.emplace_back(check);
    else if (spec != source)
      out.push_back(spec);
  } else if (source == "evcc" && spec.starts_with("evcc · ")) {
    out.emplace_back("Compare with the integration settings. Confirm support before changing anything.");
    out.push_back(spec);
  } else if (source == "OEM") {
    out.emplace_back(kCheckVariant);
    out.push_back(spec);
    if (contains(spec, "RFID") || contains(spec, "NFC"))
      out.emplace_back("Driver identification does not establish how the station authenticates to the server.");
  } else if (source == "OCA") {
    out.emplace_back("Compare the negotiated OCPP version and certificate scope.");
  }
}

}  // namespace

base::Expected<std::vector<std::string>> stationAdvice(const std::vector<CatalogRow>& rows, std::int64_t index,
                                                       const std::string& firmware, std::int64_t flags) {
  // Empty `rows` refuse every index. A firmware text of exactly 256 bytes still passes.
  if (index < 0 || static_cast<std::uint64_t>(index) >= rows.size() || firmware.size() > kMaxFirmwareBytes ||
      flags < 0 || flags > kAdviceFlagsAbove)
    return base::unexpected(kInvalid);
  const CatalogRow& row = rows[static_cast<std::size_t>(index)];
  if (riskyRecord(row)) return std::vector<std::string>{kVerifyStatus};
  std::vector<std::string> out;
  // Flags 18 is 10010 in binary, so bits 1 and 4 add the password check and then the rejected
  // profile check.
  for (std::size_t bit = 0; bit < kEventChecks.size(); ++bit)
    if (flags & (std::int64_t{1} << bit)) out.emplace_back(kEventChecks[bit]);
  // A mismatch needs both versions, so an empty one on either side adds nothing. The comparison is
  // exact: "1.0" and "V1.0" differ.
  if (!row[kFirmware].empty() && !firmware.empty() && row[kFirmware] != firmware) out.emplace_back(kVerifyFirmware);
  bySource(row, firmware, out);
  if (out.empty()) out.emplace_back(kFallback);
  return out;
}

base::Expected<std::vector<std::string>> stationPairAdvice(const std::vector<CatalogRow>& rows, std::int64_t index,
                                                           const std::string& firmware, std::int64_t flags) {
  if (flags < 0 || flags >= kPairFlagsFrom) return base::unexpected(kInvalid);
  // Passes 0 because the bits here stand for pair checks and would otherwise pick event checks.
  auto advice = stationAdvice(rows, index, firmware, 0);
  // The failure test must come first, since success is what proves `index` in range before the row
  // is read. A risky row keeps its single sentence.
  if (!advice.ok() || riskyRecord(rows[static_cast<std::size_t>(index)])) return advice;
  std::vector<std::string> out = std::move(advice).value();
  for (std::size_t bit = 0; bit < kPairChecks.size(); ++bit) {
    if (!(flags & (std::int64_t{1} << bit))) continue;
    out.emplace_back(kPairChecks[bit].text);
    // Flags 9 (bits 0 and 3) add only the power type check, while flags 12 (bits 2 and 3) add both
    // of theirs.
    if (kPairChecks[bit].last) break;
  }
  return out;
}

}  // namespace ohmbrook::desktop
