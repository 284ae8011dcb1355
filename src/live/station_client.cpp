/*
 * Checks a station client's settings and drives its connection attempts. runClient prepares the
 * dial options once and reuses them, renewing the deadline for each attempt. Each attempt ends in
 * a reason and a retry flag, whether the dial failed, the wrong protocol was chosen or the
 * simulated station stopped. The reason is stored on that attempt's run before a new run is
 * requested, and the last reason finishes the session.
 */
#include "live/station_client.h"

#include <algorithm>

#include "base/encoding.h"
#include "base/wipe.h"
#include "live/client_outcome.h"
#include "live/hub_session.h"
#include "live/simulated_station.h"
#include "live/station_rules.h"
#include "net/dial.h"
#include "net/ocpp_protocols.h"
#include "net/url.h"

namespace ohmbrook::live {
namespace {

// The URL names the central system's endpoint for this station and nothing else.
bool validClientUrl(const std::string& text, const std::string& id) {
  if (text.size() > maxClientUrlBytes) return false;
  auto url = net::parseWebSocketUrl(text);  // refuses user information and an empty host
  if (!url || url->scheme != "wss" || url->hasQuery || url->hasFragment) return false;
  std::string_view path = url->path;
  // One closing slash is tolerated. For station "CP1", "/ocpp/CP1/" passes, while "/ocpp/XCP1"
  // fails because the slash before the id must match too.
  if (!path.empty() && path.back() == '/') path.remove_suffix(1);
  std::string tail = "/" + id;
  return path.size() >= tail.size() && path.substr(path.size() - tail.size()) == tail;
}

bool supported(const std::string& protocol) {
  return std::find(net::supportedProtocols.begin(), net::supportedProtocols.end(), protocol) !=
         net::supportedProtocols.end();
}

}  // namespace

bool validClientSettings(const std::string& url, const std::string& id, const std::string& password,
                         const std::string& protocol, bool withIdentity) {
  bool credentials = withIdentity ? password.empty() && validStationId(id) : valid(id, password);
  return credentials && validClientUrl(url, id) && supported(protocol);
}

bool validClientPlan(const ClientPlan& plan) {
  // Checked here because the settings check is told only that an identity exists, not what it
  // holds.
  if (plan.identity && (plan.identity->chain.empty() || !plan.identity->chain.front() || !plan.identity->key))
    return false;
  return validClientSettings(plan.url, plan.id, plan.password, plan.protocol, plan.identity.has_value());
}

void runClient(Hub& hub, const Hub::Session& session, ClientPlan plan, Hub::RunPtr run, const HubTimings& timings) {
  net::DialOptions options;
  options.url = plan.url;
  options.subprotocol = plan.protocol;
  options.tls = net::TlsClientConfig{plan.roots, plan.identity};
  options.lenientText = true;  // frames are decoded with bad bytes replaced, as the hub reads stations
  // Without an identity the station logs in by password. The plain text is wiped as soon as the
  // header is made; the header has to stay, since reconnects send it again.
  if (!plan.identity) {
    std::string credentials = plan.id + ":" + plan.password;
    options.headers.emplace_back("Authorization", "Basic " + base::base64Encode(credentials));
    base::wipe(credentials);
    base::wipe(plan.password);
  }

  std::string reason;
  // The counter is not reset by a successful connection, so maxReconnects bounds the whole
  // session: with 3 there are at most four dials.
  for (std::size_t attempt = 0;; ++attempt) {
    options.deadline = net::Clock::now() + timings.dial;
    auto dialed = net::dial(session.context, options);
    AttemptEnd end;
    if (!dialed) {
      end = dialOutcome(dialed.error(), attempt, plan.identity.has_value());
    } else {
      net::WebSocket& socket = **dialed;
      if (socket.subprotocol() != plan.protocol) {
        end = {"Check OCPP version"};
      } else {
        hub.setState(session, *run, "Connected");
        // Made anew for each connection, because a recorder is tied to one run and a reconnect
        // brings another.
        RunRecorder recorder(hub, session, session.context, run, plan.protocol, true);
        SimulationEnd simulated = simulate(session.context, socket, recorder, timings);
        end = {simulated.reason, simulated.dropped};
      }
      socket.closeNow();
    }
    hub.setState(session, *run, end.reason);
    reason = end.reason;
    if (!plan.reconnect || !end.retry || attempt >= maxReconnects) break;
    // The wait doubles each time: with a delay of 2 seconds the pauses are 2, 4 and 8. A true
    // result means the session ended during the wait.
    if (session.context.sleepFor(timings.reconnectDelay * (1 << attempt))) break;  // stopped meanwhile
    run = hub.nextClientRun(session, plan.id, plan.protocol);
    // Without a new run the loop stops and the previous attempt's reason still stands.
    if (!run) break;
  }
  // No dial follows, so the header values can go too.
  for (auto& [name, value] : options.headers) base::wipe(value);
  hub.finish(session, reason);  // nothing when the session was stopped meanwhile
}

}  // namespace ohmbrook::live
