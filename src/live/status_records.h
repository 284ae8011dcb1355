// The live status records as the page receives them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/json.h"

namespace ohmbrook::live {

struct Port {
  std::int64_t evse = 0;  // 0 for OCPP 1.6
  std::int64_t connector = 0;
  std::string state;
  std::string errorCode;  // omitted when empty
};

struct EventCounts {
  std::int64_t events = 0;          // each omitted when zero
  std::int64_t securityEvents = 0;
  std::int64_t resultErrors = 0;
};

struct Health {
  EventCounts counts;
  std::string contract;  // omitted when empty
  std::int64_t reconnects = 0;
  std::vector<Port> ports;
  std::int64_t faults = 0;
  std::int64_t secondsSinceHeartbeat = -1;
};

struct Run {
  std::optional<Health> health;  // only in a status with health
  std::string id;
  std::string protocol;
  std::string state;
  std::string last;
  std::int64_t count = 0;
  bool client = false;  // the program itself is the station
  std::vector<std::string> recent;
};

struct Status {
  std::int64_t remaining = 0;
  std::string address;
  std::string doctor;
  std::vector<Run> runs;
};

// Found by the bridge's encoder through argument-dependent lookup.
base::Json encodeValue(const Port& port);
base::Json encodeValue(const Health& health);
base::Json encodeValue(const Run& run);
base::Json encodeValue(const Status& status);

// The three counters as the first members of `out`, each left out when zero.
void putEventCounts(base::Json& out, const EventCounts& counts);
base::Json encodePorts(const std::vector<Port>& ports);

}  // namespace ohmbrook::live
