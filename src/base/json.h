// One JSON writer and reader for everything the native side exchanges.
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/limits.h"

namespace ohmbrook::base {

// Records keep their members in the order they are put in.
using Json = nlohmann::ordered_json;

struct JsonError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Canonical text: declared member order, HTML-sensitive characters escaped,
// shortest round-trip numbers; two-space indentation when asked.
std::string writeJson(const Json& value, bool indent = false);
// The same canonical text, appended to `out` (compact); for writing a record piece by piece
// without building a document for it.
void appendJson(std::string& out, const Json& value);
void appendJsonString(std::string& out, std::string_view text);

// The shortest text that reads back as the same double (exponent form outside 1e-6 <= |x| < 1e21).
std::string formatNumber(double value);

// Parses one JSON document. Of members with the same name the last one stays.
Json parseJson(std::string_view text, std::size_t maxDepth = maxJsonDepth);

// A member matched without regard to ASCII case; the last match wins. Null when absent.
const Json* findMember(const Json& object, std::string_view name);

// Maps are written with sorted keys.
template <class Map>
Json sortedObject(const Map& map) {
  std::map<std::string, Json> sorted(map.begin(), map.end());
  Json out = Json::object();
  for (auto& [key, value] : sorted) out[key] = value;
  return out;
}

// The same value with object members sorted by name at every level; `leaf` maps every value
// that is neither an object nor an array.
template <class Leaf>
Json withSortedMembers(const Json& value, const Leaf& leaf) {
  if (value.is_array()) {
    Json out = Json::array();
    for (const auto& item : value) out.push_back(withSortedMembers(item, leaf));
    return out;
  }
  if (!value.is_object()) return leaf(value);
  std::vector<std::pair<std::string_view, const Json*>> members;
  members.reserve(value.size());
  for (auto it = value.begin(); it != value.end(); ++it) members.emplace_back(it.key(), &it.value());
  std::sort(members.begin(), members.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  Json out = Json::object();
  for (const auto& [name, member] : members) out[std::string(name)] = withSortedMembers(*member, leaf);
  return out;
}
inline Json withSortedMembers(const Json& value) {
  return withSortedMembers(value, [](const Json& leaf) { return leaf; });
}

// A string value equal to text. Comparing a Json with a string builds a temporary Json, which
// GCC 12's optimiser misreads as an out-of-bounds access.
inline bool isText(const Json& value, std::string_view text) {
  return value.is_string() && value.get_ref<const std::string&>() == text;
}

// A list of records as an array, each written by the encodeValue of its own type.
template <class Record>
Json encodeEach(const std::vector<Record>& records) {
  Json out = Json::array();
  for (const auto& record : records) out.push_back(encodeValue(record));
  return out;
}

// Typed reading. A wrong JSON type throws JsonError naming what was expected.
void decodeValue(const Json& json, bool& out);
void decodeValue(const Json& json, std::int64_t& out);
void decodeValue(const Json& json, int& out);
void decodeValue(const Json& json, double& out);
void decodeValue(const Json& json, std::string& out);
void decodeValue(const Json& json, Json& out);

template <class T>
void decodeValue(const Json& json, std::vector<T>& out) {
  if (json.is_null()) {
    out.clear();
    return;
  }
  if (!json.is_array()) throw JsonError("expected an array");
  std::vector<T> items(json.size());
  for (std::size_t i = 0; i < json.size(); ++i) decodeValue(json[i], items[i]);
  out = std::move(items);
}

template <class T>
void decodeValue(const Json& json, std::optional<T>& out) {
  if (json.is_null()) {
    out.reset();
    return;
  }
  T value{};
  decodeValue(json, value);
  out = std::move(value);
}

// Reads one member of a record into a field; absent or null members leave the field as it is.
template <class T>
void readMember(const Json& object, std::string_view name, T& field) {
  const Json* member = findMember(object, name);
  if (!member || member->is_null()) return;
  try {
    decodeValue(*member, field);
  } catch (const JsonError& e) {
    throw JsonError(std::string(name) + ": " + e.what());
  }
}

// Records are objects; null reads as an empty record.
inline void requireObject(const Json& json) {
  if (!json.is_object() && !json.is_null()) throw JsonError("expected an object");
}

}  // namespace ohmbrook::base
