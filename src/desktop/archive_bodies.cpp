/*
 * Turns parsed JSON elements into the archive's fixed records. Each decoder gives eachMember a
 * callback that matches the key against the names it knows and passes the value on to a scalar,
 * list or nested reader. The first false ends the walk and travels up through every enclosing
 * decoder to the caller. Only the body decoder resets its target first; the other record decoders
 * write over what they are given, so an absent member keeps its earlier value.
 */
#include "desktop/archive_bodies.h"

#include <cstring>
#include <string_view>

#include "base/ascii.h"
#include "desktop/archive_session_updates.h"

namespace ohmbrook::desktop {

namespace {

using simdjson::dom::element;
using simdjson::dom::element_type;

// `field` is a literal in lower camel case, which most keys match exactly: inlined, the length
// and the byte compare are constants, and only a key of other letter case whose first letter
// matches too meets the folding compare.
[[gnu::always_inline]] inline bool named(std::string_view key, std::string_view field) {
  // Equal lengths are settled first, so the memcmp stays inside both texts and key[0] exists, the
  // field being a nonempty literal.
  if (key.size() != field.size()) return false;
  if (std::memcmp(key.data(), field.data(), field.size()) == 0) return true;
  // Setting bit 0x20 lowers an ASCII letter: "TransactionId" starts with 0x54, which becomes 0x74
  // ("t"), and goes on to the full compare.
  return (key[0] | 0x20) == field[0] && base::asciiEqualFold(key, field);
}

bool readOptional(element value, std::optional<std::int64_t>& out) {
  if (value.type() == element_type::NULL_VALUE) {
    out.reset();
    return true;
  }
  // Null has to be dealt with before this point: readArchiveInteger accepts it and leaves the
  // number at 0, which would then be stored as a real value.
  std::int64_t number = 0;
  if (!readArchiveInteger(value, number)) return false;
  out = number;
  return true;
}

bool readReal(element value, std::optional<double>& out) {
  if (value.type() == element_type::NULL_VALUE) {
    out.reset();
    return true;
  }
  // Every JSON number reads as a real, an integer beyond 64 bits included.
  double number = 0;
  if (value.type() == element_type::INT64 || value.type() == element_type::UINT64 ||
      value.type() == element_type::DOUBLE) {
    std::int64_t whole = 0;
    std::uint64_t large = 0;
    // The signed read refuses 9223372036854775808, which the unsigned read then takes. Either cast
    // rounds to the nearest double once the integer passes 2^53.
    if (value.get(whole) == simdjson::SUCCESS) number = static_cast<double>(whole);
    else if (value.get(large) == simdjson::SUCCESS) number = static_cast<double>(large);
    else if (value.get(number) != simdjson::SUCCESS) return false;
    out = number;
    return true;
  }
  return false;
}

// Calls `member(key, value)` for every member of an object; null is an object without members.
template <class Member>
bool eachMember(element value, const Member& member) {
  // No member is visited here, so the record being filled keeps what it held.
  if (value.type() == element_type::NULL_VALUE) return true;
  if (value.type() != element_type::OBJECT) return false;
  simdjson::dom::object object;
  if (value.get(object) != simdjson::SUCCESS) return false;
  // Members come in document order, which is why the later of two equal keys wins. Those before a
  // failing member have already been written.
  for (auto field : object)
    if (!member(field.key, field.value)) return false;
  return true;
}

// A list of records; null empties it, a null item is an empty record.
template <class T, class Decode>
bool readList(element value, std::vector<T>& out, const Decode& decode) {
  if (value.type() == element_type::NULL_VALUE) {
    out.clear();
    return true;
  }
  if (value.type() != element_type::ARRAY) return false;
  simdjson::dom::array array;
  if (value.get(array) != simdjson::SUCCESS) return false;
  // Built aside and moved in only once every item has decoded: a failing list leaves `out`
  // untouched, and a repeated one replaces the earlier list instead of adding to it.
  std::vector<T> items;
  for (element item : array) {
    items.emplace_back();
    if (!decode(item, items.back())) return false;
  }
  out = std::move(items);
  return true;
}

bool decodeSampledValue(element value, ArchiveSampledValue& out) {
  return eachMember(value, [&](std::string_view key, element v) {
    if (named(key, "value")) return readArchiveText(v, out.Value);
    if (named(key, "measurand")) return readArchiveText(v, out.Measurand);
    if (named(key, "unit")) return readArchiveText(v, out.Unit);
    if (named(key, "phase")) return readArchiveText(v, out.Phase);
    if (named(key, "location")) return readArchiveText(v, out.Location);
    if (named(key, "format")) return readArchiveText(v, out.Format);
    if (named(key, "context")) return readArchiveText(v, out.Context);
    return true;
  });
}

bool decodeMeterValue(element value, ArchiveMeterValue& out) {
  return eachMember(value, [&](std::string_view key, element v) {
    if (named(key, "timestamp")) return readArchiveText(v, out.Timestamp);
    if (named(key, "sampledValue")) {
      // A repeated sampledValue starts the choice over, and a null one leaves no power reading.
      // The watts and context are not reset here, so they mean something only while `power` is
      // true.
      out.power = false;
      if (v.type() == element_type::NULL_VALUE) return true;
      if (v.type() != element_type::ARRAY) return false;
      simdjson::dom::array array;
      if (v.get(array) != simdjson::SUCCESS) return false;
      // One value reset member by member: a fresh one is cleared with a slow string store.
      ArchiveSampledValue sample;
      for (element item : array) {
        // Without this reset, an item that names no unit would inherit the unit of the item before
        // it.
        sample.Value = sample.Measurand = sample.Unit = sample.Phase = sample.Location = sample.Format =
            sample.Context = {};
        if (!decodeSampledValue(item, sample)) return false;
        // Testing `power` first keeps later samples from reaching archiveOutletPower, which is
        // handed out.watts and could overwrite the reading already chosen.
        if (!out.power && archiveOutletPower(sample, out.watts)) {
          out.power = true;
          out.context = sample.Context;
        }
      }
      return true;
    }
    return true;
  });
}

bool decodePeriod(element value, ArchiveSchedulePeriod& out) {
  return eachMember(value, [&](std::string_view key, element v) {
    if (named(key, "startPeriod")) return readArchiveInteger(v, out.StartPeriod);
    // An absent or null limit stays empty and so remains distinct from a limit of 0.
    if (named(key, "limit")) return readReal(v, out.Limit);
    return true;
  });
}

bool decodeSchedule(element value, ArchiveSchedule& out) {
  return eachMember(value, [&](std::string_view key, element v) {
    if (named(key, "chargingRateUnit")) return readArchiveText(v, out.ChargingRateUnit);
    if (named(key, "duration")) return readArchiveInteger(v, out.Duration);
    if (named(key, "chargingSchedulePeriod")) return readList(v, out.ChargingSchedulePeriod, decodePeriod);
    return true;
  });
}

}  // namespace

bool decodeArchiveProfile(element value, ArchiveProfile& out) {
  return eachMember(value, [&](std::string_view key, element v) {
    if (named(key, "chargingProfileId")) return readOptional(v, out.ChargingProfileId);
    if (named(key, "transactionId")) return readOptional(v, out.TransactionId);
    if (named(key, "chargingProfilePurpose")) return readArchiveText(v, out.ChargingProfilePurpose);
    if (named(key, "chargingProfileKind")) return readArchiveText(v, out.ChargingProfileKind);
    if (named(key, "validFrom")) return readArchiveText(v, out.ValidFrom);
    if (named(key, "validTo")) return readArchiveText(v, out.ValidTo);
    if (named(key, "stackLevel")) return readArchiveInteger(v, out.StackLevel);
    if (named(key, "chargingSchedule")) {
      if (v.type() == element_type::NULL_VALUE) return true;
      // A fresh schedule makes a repeated key replace the earlier one whole. After
      // {"duration":600} and then {"chargingRateUnit":"A"}, the duration is 0, not 600.
      ArchiveSchedule schedule;
      if (!decodeSchedule(v, schedule)) return false;
      out.ChargingSchedule = std::move(schedule);
      return true;
    }
    return true;
  });
}

bool decodeArchiveBody(element value, ArchiveBody& out) {
  // The callback runs only for keys that are present, so without these resets a reused body
  // lacking meterStop would still show the value of the body decoded before it.
  out.TransactionId.reset();
  out.MeterStart.reset();
  out.MeterStop.reset();
  out.ConnectorId = 0;
  out.Timestamp = out.Reason = out.Status = {};
  out.CsChargingProfiles.reset();
  out.MeterValue.clear();
  return eachMember(value, [&](std::string_view key, element v) {
    if (named(key, "transactionId")) return readOptional(v, out.TransactionId);
    if (named(key, "connectorId")) return readArchiveInteger(v, out.ConnectorId);
    if (named(key, "timestamp")) return readArchiveText(v, out.Timestamp);
    if (named(key, "reason")) return readArchiveText(v, out.Reason);
    if (named(key, "status")) return readArchiveText(v, out.Status);
    if (named(key, "meterValue")) {
      if (v.type() == element_type::NULL_VALUE) {
        out.MeterValue.clear();
        return true;
      }
      if (v.type() != element_type::ARRAY) return false;
      simdjson::dom::array array;
      if (v.get(array) != simdjson::SUCCESS) return false;
      // Cleared again because the key may be repeated; otherwise the second list would be appended
      // to the first.
      out.MeterValue.clear();
      for (element item : array) {
        // Items are decoded in place, unlike in readList, because moving in a separately built
        // vector would give up the capacity kept between lines. A failure therefore leaves a
        // partly filled list behind.
        out.MeterValue.emplace_back();
        if (!decodeMeterValue(item, out.MeterValue.back())) return false;
      }
      return true;
    }
    // After meterValue, the key of every MeterValues request, which would meet the folding
    // compare with meterStart first.
    if (named(key, "meterStart")) return readOptional(v, out.MeterStart);
    if (named(key, "meterStop")) return readOptional(v, out.MeterStop);
    if (named(key, "csChargingProfiles")) {
      if (v.type() == element_type::NULL_VALUE) {
        out.CsChargingProfiles.reset();
        return true;
      }
      // decodeArchiveProfile resets nothing, so it gets a fresh record. An empty object still sets
      // the optional, with each field at its default, whereas null empties it.
      ArchiveProfile profile;
      if (!decodeArchiveProfile(v, profile)) return false;
      out.CsChargingProfiles = std::move(profile);
      return true;
    }
    return true;
  });
}

bool decodeArchiveClear(element value, ArchiveClear& out) {
  return eachMember(value, [&](std::string_view key, element v) {
    // The optional integers keep a member that was left out apart from one sent as 0, so
    // {"connectorId":0} sets ConnectorId and leaves Id as it was passed in.
    if (named(key, "id")) return readOptional(v, out.Id);
    if (named(key, "connectorId")) return readOptional(v, out.ConnectorId);
    if (named(key, "stackLevel")) return readOptional(v, out.StackLevel);
    if (named(key, "chargingProfilePurpose")) return readArchiveText(v, out.ChargingProfilePurpose);
    return true;
  });
}

// A null payload succeeds without setting anything, while an array or a bare string fails.
// {"status":"Accepted"} fills Status and leaves TransactionId as the caller passed it.
bool decodeArchiveReply(element value, ArchiveReplyPayload& out) {
  return eachMember(value, [&](std::string_view key, element v) {
    if (named(key, "transactionId")) return readOptional(v, out.TransactionId);
    if (named(key, "status")) return readArchiveText(v, out.Status);
    return true;
  });
}

}  // namespace ohmbrook::desktop
