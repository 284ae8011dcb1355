// The program's own station towards a central system: the rules of its settings and the
// connection attempts of one station-client session.
#pragma once

#include <optional>
#include <string>

#include "live/hub.h"
#include "net/tls.h"

namespace ohmbrook::live {

struct ClientPlan {
  std::string url;
  std::string id;
  std::string password;  // empty with an identity
  std::string protocol;
  std::optional<net::Identity> identity;
  std::optional<net::TrustPool> roots;  // absent: the system's roots
  bool reconnect = false;
};

// Credentials, URL and protocol as a station-client session accepts them; `withIdentity`: a
// client certificate stands in for the password, which must then be empty.
bool validClientSettings(const std::string& url, const std::string& id, const std::string& password,
                         const std::string& protocol, bool withIdentity);
// The settings, and an identity (when there is one) with a certificate and a key.
bool validClientPlan(const ClientPlan& plan);

// Dials, runs the simulated station on every connection made and reconnects as the plan allows;
// ends the session with the last attempt's end reason. `first` is the run of attempt 0.
void runClient(Hub& hub, const Hub::Session& session, ClientPlan plan, Hub::RunPtr first,
               const HubTimings& timings);

}  // namespace ohmbrook::live
