#include "live/station_rules.h"

#include <algorithm>

#include <re2/re2.h>

namespace ohmbrook::live {
namespace {

bool isWhiteSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

}  // namespace

bool validStationId(std::string_view id) {
  static const RE2 pattern("^[a-zA-Z0-9_-][a-zA-Z0-9._-]{0,35}$");
  return RE2::FullMatch(id, pattern);
}

bool validPassword(std::string_view password) {
  return password.size() >= 16 && password.size() <= 64 && password.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

bool validCommonName(std::string_view commonName) {
  return !commonName.empty() && commonName.size() <= 128 && !isWhiteSpace(commonName.front()) &&
         !isWhiteSpace(commonName.back());
}

bool valid(std::string_view id, std::string_view password) { return validStationId(id) && validPassword(password); }

// Checked on every frame, so by hand rather than with a pattern: 1 to 64 of [A-Za-z0-9_].
bool validActionName(std::string_view action) {
  auto word = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'; };
  return !action.empty() && action.size() <= 64 && std::all_of(action.begin(), action.end(), word);
}

}  // namespace ohmbrook::live
