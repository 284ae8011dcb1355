#include "lab/capture_line.h"

#include <algorithm>
#include <chrono>
#include <utility>
#include <vector>

namespace ohmbrook::lab {
namespace {

base::Json sortedMembers(const base::Json& value) {
  if (value.is_array()) {
    base::Json out = base::Json::array();
    for (const auto& item : value) out.push_back(sortedMembers(item));
    return out;
  }
  if (!value.is_object()) return value;
  std::vector<std::pair<std::string, const base::Json*>> members;
  for (auto it = value.begin(); it != value.end(); ++it) members.emplace_back(it.key(), &it.value());
  std::sort(members.begin(), members.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  base::Json out = base::Json::object();
  for (const auto& [name, member] : members) out[name] = sortedMembers(*member);
  return out;
}

}  // namespace

const char* roleName(Role role) { return role == Role::station ? "station" : "server"; }

std::string timestampAt(base::Nanos time) { return base::formatRfc3339(time); }

// Capture times carry microseconds, as the built-in recordings do.
std::string timestamp() { return timestampAt(std::chrono::floor<std::chrono::microseconds>(base::nowUtc())); }

std::string captureLine(Role from, std::string_view frame, std::string_view ts) {
  std::string line;
  line.reserve(frame.size() + ts.size() + 40);
  line.append("{\"frame\":").append(frame).append(",\"from\":\"").append(roleName(from));
  line.append("\",\"ts\":\"").append(ts).append("\"}\n");
  return line;
}

std::string encodeFrame(const base::Json& frame) { return base::writeJson(sortedMembers(frame)); }

}  // namespace ohmbrook::lab
