// How the lab's central system answers one call, per OCPP version.
#pragma once

#include <memory>
#include <string>

#include "base/json.h"
#include "lab/scenario.h"
#include "lab/settings.h"

namespace ohmbrook::lab {

struct Answer {
  base::Json payload = base::Json::object();  // the call result, unless errorCode is set
  std::string errorCode;                      // a call error instead
  bool late = false;                          // hold the reply back for DelayMS
};

class ServerRules {
 public:
  virtual ~ServerRules() = default;
  // A BootNotification was accepted; before that the request loop refuses every other action.
  virtual bool booted() const = 0;
  virtual Answer handle(const std::string& action, const base::Json& payload) = 0;
};

// Session16 for "ocpp1.6", Session201 for "ocpp2.0.1".
std::unique_ptr<ServerRules> rulesFor(const Scenario& scenario, const Settings& settings);

inline Answer accept(base::Json payload) { return Answer{std::move(payload), "", false}; }
inline Answer refuse(const char* code) { return Answer{base::Json::object(), code, false}; }

// {"currentTime": now}, plus the accepted registration for BootNotification.
base::Json currentTime();
base::Json acceptedBoot();

}  // namespace ohmbrook::lab
