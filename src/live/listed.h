// Membership in the fixed name lists of the protocol tables.
#pragma once

#include <array>
#include <string_view>

namespace ohmbrook::live {

template <std::size_t N>
bool listed(const std::array<std::string_view, N>& list, std::string_view name) {
  for (auto item : list)
    if (item == name) return true;
  return false;
}

}  // namespace ohmbrook::live
