#include <chrono>

#include "lab/endpoint.h"
#include "lab/lab.h"
#include "lab/one_shot_server.h"
#include "lab/scenario.h"
#include "lab/station_scripts.h"
#include "net/dial.h"

namespace ohmbrook::lab {
namespace {

constexpr auto runLimit = std::chrono::seconds(15);

Error networkError(const net::Error& error) { return Error{error.text, error}; }

// Ends the run context when the run returns, after everything declared later is gone.
struct ContextRelease {
  base::Context context;
  ~ContextRelease() { context.cancel(); }
};

RunOutcome exchange(const base::Context& runContext, const Scenario& scenario, const Settings& settings) {
  // Declared in reverse order of cleanup: the station's connection goes first, then the server.
  std::unique_ptr<Server> server = listenConfigured(runContext, scenario, settings);

  net::DialOptions dialing;
  dialing.url = server->url();
  dialing.deadline = socketDeadline(runContext);
  dialing.headers = {{"Authorization", "Bearer " + server->token()}};
  dialing.subprotocol = scenario.subprotocol;
  auto dialed = net::dial(runContext, dialing);
  if (!dialed) return networkError(dialed.error());
  net::WebSocket& socket = **dialed;
  if (socket.subprotocol() != scenario.subprotocol) return Error{unexpectedResponse, {}};
  socket.setReadLimit(messageLimit);

  StationEndpoint station(runContext, socket, settings);
  try {
    charge(station, scenario);
  } catch (const Failure& failure) {
    return wrap("station: ", failure.error());
  }
  if (net::Error closing = socket.close(runContext, socketDeadline(runContext), 1000, "done")) return networkError(closing);

  std::optional<Outcome> outcome = server->done().wait(runContext);
  if (!outcome) return Error{runContext.error(), {}};
  if (outcome->err) return outcome->err;
  return Result{station.recording(), std::move(outcome->log), scenario.name};
}

}  // namespace

RunOutcome run(const base::Context& context, std::string_view runName) {
  return run(context, runName, builtInSettings());
}

RunOutcome custom(const base::Context& context, std::string_view runName, const Settings& settings) {
  std::optional<Scenario> scenario = parseScenario(runName);
  if (!withinBounds(settings) || (scenario && scenario->name == "blocked")) return Error{invalidSettings, {}};
  return run(context, runName, settings);
}

RunOutcome run(const base::Context& context, std::string_view runName, const Settings& settings) {
  std::optional<Scenario> scenario = parseScenario(runName);
  if (!scenario) return Error{unknownScenario, {}};
  ContextRelease release{context.withTimeout(runLimit)};
  try {
    return exchange(release.context, *scenario, settings);
  } catch (const Failure& failure) {
    return failure.error();
  }
}

}  // namespace ohmbrook::lab
