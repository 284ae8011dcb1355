// What a successful lab run gives the page: both recordings and the scenario.
#pragma once

#include <string>

#include "base/json.h"

namespace ohmbrook::lab {

struct Result {
  std::string station;   // capture lines, each ended by a line feed
  std::string server;
  std::string scenario;  // without the "201-" prefix
};

base::Json encodeValue(const Result& result);

}  // namespace ohmbrook::lab
