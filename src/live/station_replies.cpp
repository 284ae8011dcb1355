#include "live/station_replies.h"

#include <array>
#include <optional>
#include <string_view>

#include "net/ocpp_protocols.h"

namespace ohmbrook::live {
namespace {

using base::Json;

// A station answers small queries only: a central system asking for more is refused as a whole.
constexpr std::size_t maxQueryEntries = 128;
// OCPP's key and variable names are strings of at most 50 characters.
constexpr std::size_t maxNameBytes = 50;

Json callError(const Json& id, const char* code, const char* description) {
  return Json::array({4, id, code, description, Json::object()});
}

Json callResult(const Json& id, Json payload) { return Json::array({3, id, std::move(payload)}); }

bool shortName(const Json& value) { return value.is_string() && value.get_ref<const std::string&>().size() <= maxNameBytes; }

// What the station tells about itself, in the order an empty query lists it.
std::array<std::pair<std::string_view, std::string>, 3> knownKeys(std::int64_t heartbeatSeconds) {
  return {{{"HeartbeatInterval", std::to_string(heartbeatSeconds)},
           {"NumberOfConnectors", "1"},
           {"GetConfigurationMaxKeys", std::to_string(maxQueryEntries)}}};
}

Json configurationReply(const Json& id, const Json& payload, std::int64_t heartbeatSeconds) {
  const Json refused = callError(id, "FormationViolation", "Invalid key list");
  auto known = knownKeys(heartbeatSeconds);
  Json keys = Json::array();
  auto member = payload.find("key");
  if (member != payload.end()) {
    if (!member->is_array() || member->size() > maxQueryEntries) return refused;
    keys = *member;
  }
  if (keys.empty())
    for (const auto& [key, value] : known) keys.push_back(key);

  Json configuration = Json::array();
  Json unknown = Json::array();
  for (const auto& key : keys) {
    if (!shortName(key)) return refused;
    const std::string& name = key.get_ref<const std::string&>();
    auto found = std::find_if(known.begin(), known.end(), [&](const auto& entry) { return entry.first == name; });
    if (found == known.end()) {
      unknown.push_back(key);
      continue;
    }
    Json entry = Json::object();
    entry["key"] = name;
    entry["readonly"] = true;
    entry["value"] = found->second;
    configuration.push_back(std::move(entry));
  }
  Json out = Json::object();
  out["configurationKey"] = std::move(configuration);
  out["unknownKey"] = std::move(unknown);
  return callResult(id, std::move(out));
}

bool absentOrNull(const Json& object, const char* name) {
  auto member = object.find(name);
  return member == object.end() || member->is_null();
}

bool validName(const Json& part) {
  auto name = part.find("name");
  return name != part.end() && name->is_string() && !name->get_ref<const std::string&>().empty() && shortName(*name);
}

// One result of a GetVariables query, or nothing when the entry is malformed.
std::optional<Json> variableResult(const Json& entry, std::int64_t heartbeatSeconds) {
  static const Json none = Json::object();
  const Json& data = entry.is_object() ? entry : none;
  auto componentAt = data.find("component");
  auto variableAt = data.find("variable");
  const Json& component = componentAt != data.end() && componentAt->is_object() ? *componentAt : none;
  const Json& variable = variableAt != data.end() && variableAt->is_object() ? *variableAt : none;
  if (!validName(component) || !validName(variable)) return std::nullopt;

  Json result = Json::object();
  std::optional<std::string> attribute;
  if (auto type = data.find("attributeType"); type != data.end()) {
    static constexpr std::array<std::string_view, 4> types = {"Actual", "Target", "MinSet", "MaxSet"};
    if (!type->is_string() ||
        std::find(types.begin(), types.end(), type->get_ref<const std::string&>()) == types.end())
      return std::nullopt;
    attribute = type->get<std::string>();
  }

  bool ourComponent = base::isText(component["name"], "OCPPCommCtrlr") && absentOrNull(component, "instance") &&
                      absentOrNull(component, "evse");
  bool ourVariable = base::isText(variable["name"], "HeartbeatInterval") && absentOrNull(variable, "instance");
  std::string status = !ourComponent                          ? "UnknownComponent"
                       : !ourVariable                         ? "UnknownVariable"
                       : attribute && *attribute != "Actual" ? "NotSupportedAttributeType"
                                                              : "Accepted";
  result["attributeStatus"] = status;
  if (attribute) result["attributeType"] = *attribute;
  if (status == "Accepted") result["attributeValue"] = std::to_string(heartbeatSeconds);
  result["component"] = component;
  result["variable"] = variable;
  return result;
}

Json variablesReply(const Json& id, const Json& payload, std::int64_t heartbeatSeconds) {
  const Json refused = callError(id, "FormationViolation", "Invalid variable list");
  auto list = payload.find("getVariableData");
  if (list == payload.end() || !list->is_array() || list->empty() || list->size() > maxQueryEntries) return refused;
  Json results = Json::array();
  for (const auto& entry : *list) {
    auto result = variableResult(entry, heartbeatSeconds);
    if (!result) return refused;
    results.push_back(std::move(*result));
  }
  Json out = Json::object();
  out["getVariableResult"] = std::move(results);
  return callResult(id, std::move(out));
}

}  // namespace

Frame stationReply(const std::string& protocol, const Frame& request, std::int64_t heartbeatSeconds) {
  const Json& id = request[1];
  const std::string& action = request[2].get_ref<const std::string&>();
  const Json& payload = request[3];
  if (net::isOcpp16(protocol) && action == "GetConfiguration") return configurationReply(id, payload, heartbeatSeconds);
  if (!net::isOcpp16(protocol) && action == "GetVariables") return variablesReply(id, payload, heartbeatSeconds);
  return callError(id, "NotSupported", "Observation only");
}

}  // namespace ohmbrook::live
