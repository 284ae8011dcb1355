// The simulated station's charging sessions; each fails on the first reply that does not fit.
#pragma once

#include <string>

#include "lab/endpoint.h"
#include "lab/scenario.h"

namespace ohmbrook::lab {

// OCPP 1.6; hands over to charge201 on "ocpp2.0.1".
base::Expected<void, Error> charge(StationEndpoint& station, const Scenario& scenario);

// OCPP 2.0.1.
base::Expected<void, Error> charge201(StationEndpoint& station, const std::string& scenario);

}  // namespace ohmbrook::lab
